#include "platform/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace qd {
namespace {

// Each test gets a fresh scratch folder and an environment of its own choosing; the variables
// the resolution reads are restored afterwards.
class DataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVars) {
      const char* old = getenv(v);
      saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
      unsetenv(v);
    }
    std::string pattern = (fs::temp_directory_path() / "qd-datadir-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    programDir_ = root_ / "bin";
    fs::create_directories(programDir_);
    // A folder that does not exist is as good as a read-only one, and works for root too.
    lockedDir_ = root_ / "no-such-program-folder";
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    fs::remove_all(root_);
  }
  void set(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }

  static constexpr const char* kVars[] = {"QUADRELLE_DATA_DIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME",
                                          "HOME"};
  std::map<std::string, std::optional<std::string>> saved_;
  fs::path root_, programDir_, lockedDir_;
};

TEST_F(DataDirTest, CommandLineBeatsEnvironmentAndIsCreated) {
  set("QUADRELLE_DATA_DIR", root_ / "env");
  fs::path cli = root_ / "cli" / "nested";
  EXPECT_EQ(resolveDataDir(cli, programDir_), cli);
  EXPECT_TRUE(fs::is_directory(cli));
  EXPECT_EQ(resolveConfigDir(cli, programDir_), cli);
}

TEST_F(DataDirTest, EnvironmentBeatsTheProgramFolder) {
  set("QUADRELLE_DATA_DIR", root_ / "env");
  EXPECT_EQ(resolveDataDir(std::nullopt, programDir_), root_ / "env");
  EXPECT_EQ(resolveConfigDir(std::nullopt, programDir_), root_ / "env");
  EXPECT_TRUE(fs::is_directory(root_ / "env"));
}

TEST_F(DataDirTest, WritableProgramFolderIsTheDefault) {
  set("QUADRELLE_DATA_DIR", "");  // empty counts as unset
  set("XDG_CACHE_HOME", root_ / "cache");
  EXPECT_EQ(resolveDataDir(std::nullopt, programDir_), programDir_);
  EXPECT_EQ(resolveConfigDir(std::nullopt, programDir_), programDir_);
  EXPECT_FALSE(fs::exists(root_ / "cache"));
}

TEST_F(DataDirTest, UnwritableProgramFolderFallsBackToXdg) {
  set("XDG_CACHE_HOME", root_ / "cache");
  set("XDG_CONFIG_HOME", root_ / "config");
  EXPECT_EQ(resolveDataDir(std::nullopt, lockedDir_), root_ / "cache" / "quadrelle");
  EXPECT_EQ(resolveConfigDir(std::nullopt, lockedDir_), root_ / "config" / "quadrelle");
  EXPECT_TRUE(fs::is_directory(root_ / "cache" / "quadrelle"));
  EXPECT_TRUE(fs::is_directory(root_ / "config" / "quadrelle"));
}

// An installed program (PREFIX/bin beside PREFIX/share/quadrelle) keeps tables and cube.ini in
// the XDG folders even when its folder is writable, as it is for root or in an unpacked package.
TEST_F(DataDirTest, InstalledProgramUsesXdgEvenWhenItsFolderIsWritable) {
  set("XDG_CACHE_HOME", root_ / "cache");
  set("XDG_CONFIG_HOME", root_ / "config");
  EXPECT_FALSE(isInstalledProgram(programDir_));
  fs::create_directories(root_ / "share" / "quadrelle");
  ASSERT_TRUE(isInstalledProgram(programDir_));
  EXPECT_TRUE(isInstalledProgram(programDir_ / ""));
  EXPECT_EQ(resolveDataDir(std::nullopt, programDir_), root_ / "cache" / "quadrelle");
  EXPECT_EQ(resolveConfigDir(std::nullopt, programDir_), root_ / "config" / "quadrelle");
  EXPECT_EQ(locateConfigDir(std::nullopt, programDir_), root_ / "config" / "quadrelle");
  // The explicit choices still win.
  EXPECT_EQ(resolveDataDir(root_ / "cli", programDir_), root_ / "cli");
  set("QUADRELLE_DATA_DIR", root_ / "env");
  EXPECT_EQ(resolveDataDir(std::nullopt, programDir_), root_ / "env");
  // A build folder is not called bin, so share/quadrelle beside it changes nothing.
  fs::create_directories(root_ / "build");
  EXPECT_FALSE(isInstalledProgram(root_ / "build"));
}

TEST_F(DataDirTest, XdgDefaultsLiveUnderHome) {
  set("HOME", root_ / "home");
  set("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
  EXPECT_EQ(resolveDataDir(std::nullopt, lockedDir_), root_ / "home" / ".cache" / "quadrelle");
  EXPECT_EQ(resolveConfigDir(std::nullopt, lockedDir_), root_ / "home" / ".config" / "quadrelle");
}

// Readers of cube.ini find the folder the window would use, in the same order, and make none.
TEST_F(DataDirTest, LocatingTheConfigFolderFindsWhatResolvingWouldAndCreatesNothing) {
  set("XDG_CONFIG_HOME", root_ / "config");
  const struct {
    const char* name;
    std::optional<fs::path> cli;
    std::optional<fs::path> env;
    fs::path programDir;
    fs::path expected;
  } cases[] = {
      {"--data-dir", root_ / "cli" / "nested", root_ / "env", programDir_,
       root_ / "cli" / "nested"},
      {"environment", std::nullopt, root_ / "env", programDir_, root_ / "env"},
      {"program folder", std::nullopt, std::nullopt, programDir_, programDir_},
      {"XDG", std::nullopt, std::nullopt, lockedDir_, root_ / "config" / "quadrelle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.env)
      set("QUADRELLE_DATA_DIR", *c.env);
    else
      unsetenv("QUADRELLE_DATA_DIR");
    EXPECT_EQ(locateConfigDir(c.cli, c.programDir), c.expected);
    EXPECT_EQ(fs::exists(c.expected), c.expected == programDir_);
    EXPECT_EQ(resolveConfigDir(c.cli, c.programDir), c.expected);  // which does make it
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  EXPECT_THROW(locateConfigDir(fs::path(), programDir_), DataDirError);
}

TEST_F(DataDirTest, RelativeDirectoryIsMadeAbsolute) {
  fs::path old = fs::current_path();
  fs::current_path(root_);
  fs::path got = resolveDataDir(fs::path("rel") / ".." / "data", programDir_);
  fs::current_path(old);
  EXPECT_EQ(got, root_ / "data");
  EXPECT_TRUE(fs::is_directory(root_ / "data"));
}

TEST_F(DataDirTest, ImpossibleDirectoriesAreReported) {
  std::ofstream(root_ / "file") << "x";
  EXPECT_THROW(resolveDataDir(root_ / "file", programDir_), DataDirError);
  EXPECT_THROW(resolveDataDir(root_ / "file" / "below", programDir_), DataDirError);
  EXPECT_THROW(resolveDataDir(fs::path(), programDir_), DataDirError);
  set("QUADRELLE_DATA_DIR", root_ / "file");
  EXPECT_THROW(resolveConfigDir(std::nullopt, programDir_), DataDirError);
  unsetenv("QUADRELLE_DATA_DIR");
  // Nowhere left to go: no writable program folder, no XDG directory, no HOME.
  try {
    resolveDataDir(std::nullopt, lockedDir_);
    FAIL() << "expected DataDirError";
  } catch (const DataDirError& e) {
    EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
  }
}

TEST_F(DataDirTest, ProgramDirectoryHoldsThisTestProgram) {
  fs::path dir = programDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(dir / "platform_tests"));
}

}  // namespace
}  // namespace qd
