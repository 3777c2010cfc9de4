// `quadrelle incomplete`: solution lines on stdout, progress on stderr, the limits, and the
// refusal of texts that cannot be a cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "incomplete/IncompSupport.h"
#include "search/SearchSetup.h"
#include "support/TestDir.h"

namespace qd::cli {
namespace {

std::string centresOnly() {
  std::string s;
  for (const char f : std::string("URFDLB")) s += std::string("....") + f + "....";
  return s;
}

class IncompleteCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureSearchTables(); }

  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    const Command command = incompleteCommand();
    const ParsedArgs parsed = parseArgs(command.options, args);
    CommandContext ctx{parsed, out_, err_};
    try {
      return command.run(ctx);
    } catch (const UsageError& e) {
      err_ << e.what();
      return ExitUsage;
    }
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out_.str());
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }

  std::ostringstream out_, err_;
};

TEST_F(IncompleteCommandTest, PrintsTheWindowsLinesShortestFirst) {
  ASSERT_EQ(run({"--max-depth", "2", centresOnly()}), ExitOk) << err_.str();
  const std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 18u + 243u);
  EXPECT_EQ(l[0], "U  (1f*)");
  EXPECT_EQ(l[1], "U2  (1f*)  //order 2");
  EXPECT_EQ(l[18], "U R  (2f)");
  EXPECT_EQ(err_.str(), "Cannot use any accelerator table.\n");
}

TEST_F(IncompleteCommandTest, LimitExcludeAndRotations) {
  ASSERT_EQ(run({"--limit", "5", centresOnly()}), ExitOk) << err_.str();
  EXPECT_EQ(lines().size(), 5u);

  ASSERT_EQ(run({"--exclude", "fb", "--max-depth", "3", centresOnly()}), ExitOk) << err_.str();
  for (const std::string& l : lines())
    ASSERT_TRUE(l.find('F') == std::string::npos && l.find('B') == std::string::npos) << l;

  ASSERT_EQ(run({"--exclude", "F", "--rotations", "--max-depth", "1", centresOnly()}), ExitOk);
  bool prefixed = false;
  for (const std::string& l : lines()) {
    ASSERT_EQ(l.substr(0, l.find("//")).find('F'), std::string::npos) << l;
    prefixed = prefixed || l.find("//prefix C_") != std::string::npos;
  }
  EXPECT_TRUE(prefixed);
}

TEST_F(IncompleteCommandTest, ProgressGoesToStderrFromSevenMoves) {
  // Sune's case: the first two layers and where the last layer's U colours are.
  const std::string cube = test::lettersOf(test::lastLayerCase("R U R' U R U2 R'", true));
  ASSERT_EQ(run({"--limit", "1", cube}), ExitOk) << err_.str();
  EXPECT_EQ(err_.str(), "Using D-Face accelerator table.\nSearching depth 7\n");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_TRUE(lines()[0].ends_with("  (7f*)")) << lines()[0];
}

TEST_F(IncompleteCommandTest, ThreadsPrintWhatOneThreadPrints) {
  const std::string cube = test::lettersOf(test::lastLayerCase("R U R' U R U2 R'", true));
  ASSERT_EQ(run({"--threads", "1", "--max-depth", "10", cube}), ExitOk) << err_.str();
  const std::string one = out_.str(), progress = err_.str();
  for (const char* threads : {"2", "7"}) {
    ASSERT_EQ(run({"--threads", threads, "--max-depth", "10", cube}), ExitOk) << err_.str();
    EXPECT_EQ(out_.str(), one) << threads;
    EXPECT_EQ(err_.str(), progress) << threads;
  }
  // --limit stops the threads after exactly that many lines: the first ones of one thread.
  ASSERT_EQ(run({"--threads", "4", "--limit", "50", cube}), ExitOk) << err_.str();
  size_t end = 0;
  for (int i = 0; i < 50; ++i) end = one.find('\n', end) + 1;
  EXPECT_EQ(out_.str(), one.substr(0, end));
  EXPECT_EQ(run({"--threads", "0", cube}), ExitUsage);
}

std::string writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// A batch prints each case as the command prints it alone, after the case's name.
TEST_F(IncompleteCommandTest, BatchPrintsEveryCaseUnderItsName) {
  const std::string sune = test::lettersOf(test::lastLayerCase("R U R' U R U2 R'", true));
  const std::string aperm = test::lettersOf(test::lastLayerCase("R' F R' B2 R F' R' B2 R2", false));
  std::vector<std::pair<std::string, std::string>> alone;  // out, err
  for (const std::string& cube : {sune, aperm}) {
    ASSERT_EQ(run({"--max-depth", "9", "--exclude", "B", cube}), ExitOk) << err_.str();
    alone.emplace_back(out_.str(), err_.str());
  }
  const auto dir = test::freshTestDir("incomplete-batch");
  const std::string file = writeFile(
      dir / "set.txt", "# two cases\n" + sune + "  //Sune\n\n" + aperm + " // A-perm (a) \r\n");
  ASSERT_EQ(run({"--batch", file, "--max-depth", "9", "--exclude", "B"}), ExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "//Sune\n" + alone[0].first + "\n//A-perm (a)\n" + alone[1].first + "\n");
  const auto prefixed = [](const std::string& name, const std::string& lines) {
    std::string s;
    std::istringstream in(lines);
    for (std::string l; std::getline(in, l);) s += name + ": " + l + "\n";
    return s;
  };
  const auto count = [](const std::string& lines) {
    return std::to_string(std::count(lines.begin(), lines.end(), '\n'));
  };
  EXPECT_EQ(err_.str(), prefixed("Sune", alone[0].second) + "Sune: " + count(alone[0].first) +
                            " maneuver lines\n" + prefixed("A-perm (a)", alone[1].second) +
                            "A-perm (a): " + count(alone[1].first) + " maneuver lines\n");
  // --limit counts the lines of each case.
  ASSERT_EQ(run({"--batch", file, "--max-depth", "9", "--limit", "2"}), ExitOk) << err_.str();
  EXPECT_EQ(lines().size(), 2u * (1 + 2 + 1));
}

TEST_F(IncompleteCommandTest, BadBatchesAreRefusedBeforeAnySearch) {
  const std::string sune = test::lettersOf(test::lastLayerCase("R U R' U R U2 R'", true));
  const auto dir = test::freshTestDir("incomplete-batch-bad");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {sune + " //Sune\n\n" + sune.substr(1) + " //short\n", "set.txt:3: not an incomplete cube"},
      {sune + " //Sune\n" + sune + "\n", "set.txt:2: a case needs its name after \"//\""},
      {sune + " //Sune\n" + sune + " //  \n", "set.txt:2: a case needs its name"},
      {"# nothing\n\n", "set.txt: no cases"},
  };
  for (const auto& c : cases) {
    const std::string file = writeFile(dir / "set.txt", c.text);
    EXPECT_EQ(run({"--batch", file, "--max-depth", "8"}), ExitUsage) << c.message;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty()) << "nothing searched";
  }
  const std::string good = writeFile(dir / "good.txt", sune + " //Sune\n");
  EXPECT_EQ(run({"--batch", good}), ExitUsage);  // no --max-depth
  EXPECT_NE(err_.str().find("--batch needs --max-depth"), std::string::npos) << err_.str();
  EXPECT_EQ(run({"--batch", good, "--max-depth", "8", sune}), ExitUsage);
  EXPECT_EQ(run({"--max-depth", "8"}), ExitUsage);
  // A file that cannot be read is a failure of the run, not of the input.
  EXPECT_THROW(run({"--batch", (dir / "missing.txt").string(), "--max-depth", "8"}),
               std::runtime_error);
}

TEST_F(IncompleteCommandTest, ImpossibleTextsAreRefusedWithTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {"UUUU", "54 sticker letters, not 4"},
      {std::string(54, 'U'), "centre R5 must be 'R'"},
      {"UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBU", "colour U is on 10"},
  };
  for (const auto& [text, reason] : cases) {
    EXPECT_EQ(run({text}), ExitUsage) << text;
    EXPECT_NE(err_.str().find(reason), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
  }
  EXPECT_EQ(run({"--exclude", "U", centresOnly()}), ExitUsage);
  EXPECT_NE(err_.str().find("U and R cannot be excluded"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace qd::cli
