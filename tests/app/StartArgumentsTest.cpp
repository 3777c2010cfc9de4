#include "app/StartArguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qd {
namespace {

namespace fs = std::filesystem;

// In a folder that holds a maneuver file, a file named like a command and a subfolder.
class StartArgumentsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("start-arguments-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "folder");
    std::ofstream(dir_ / "cubes.txt") << "R U R' U'\n";
    std::ofstream(dir_ / "solve") << "R U\n";
    std::ofstream(dir_ / "-dash.txt") << "R\n";
    old_ = fs::current_path();
    fs::current_path(dir_);
    cli::Command solve;
    solve.name = "solve";
    solve.run = [](cli::CommandContext&) { return 0; };
    commands_.add(solve);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path dir_, old_;
  cli::CommandRegistry commands_;
};

TEST_F(StartArgumentsTest, ALoneExistingFileOpensInTheWindow) {
  EXPECT_EQ(maneuverFileToOpen({"cubes.txt"}, commands_), fs::path("cubes.txt"));
  EXPECT_EQ(maneuverFileToOpen({(dir_ / "cubes.txt").string()}, commands_), dir_ / "cubes.txt");
  // A file named like a command opens when written as a path.
  EXPECT_EQ(maneuverFileToOpen({"./solve"}, commands_), fs::path("./solve"));
}

TEST_F(StartArgumentsTest, CommandsOptionsAndOtherNamesStayTheCommandLines) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  const Case cases[] = {
      {{"solve"}, "a command wins over the file of that name"},
      {{"solve", "cubes.txt"}, "a command with operands"},
      {{"cubes.txt", "cubes.txt"}, "two files"},
      {{"missing.txt"}, "no such file: an unknown command"},
      {{"folder"}, "a folder is no maneuver file"},
      {{"-dash.txt"}, "an argument with a dash is an option"},
      {{"--help"}, "an option"},
      {{""}, "an empty argument"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(maneuverFileToOpen(c.args, commands_), std::nullopt) << c.why;
}

}  // namespace
}  // namespace qd
