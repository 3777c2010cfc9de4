// Damaged and unwritable table files: reported, set aside and rebuilt, or a clear error.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TableSetup.h"
#include "support/TestDir.h"
#include "tables/CordCube.h"
#include "tables/TableFile.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class TableFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::freshTestDir("qd-tables");
    for (const auto& e : fs::directory_iterator(test::testDataDir()))
      if (e.path().extension() != ".damaged" && e.path().extension() != ".tmp")
        fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

std::vector<char> contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TableFiles, TruncatedFilesAreSetAsideAndRebuilt) {
  for (const char* name : {"fullCornerF.prun", "RawFlipSlice"}) {
    const std::vector<char> good = contents(dir_ / name);
    fs::resize_file(dir_ / name, good.size() / 2);
    NullProgress progress;
    std::vector<std::string> notices;
    TableContext ctx{dir_, progress, [&](const std::string& n) { notices.push_back(n); }};
    loadStandardTables(ctx);
    ASSERT_EQ(notices.size(), 1u) << name;
    EXPECT_NE(notices[0].find(name), std::string::npos);
    EXPECT_NE(notices[0].find(std::to_string(good.size() / 2)), std::string::npos);
    EXPECT_NE(notices[0].find(std::to_string(good.size())), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / (std::string(name) + ".damaged")));
    EXPECT_EQ(contents(dir_ / name), good) << name;
    EXPECT_TRUE(standardTablesReady());
  }
}

TEST_F(TableFiles, UnreadableOrUnwritableDataIsAClearError) {
  // A folder where a table file should be cannot be read.
  fs::remove(dir_ / "phase2P.prun");
  fs::create_directory(dir_ / "phase2P.prun");
  NullProgress progress;
  TableContext ctx{dir_, progress};
  try {
    loadStandardTables(ctx);
    FAIL() << "expected a TableError";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("phase2P.prun"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(standardTablesReady());

  // A data "folder" that is a file cannot hold tables.
  std::ofstream(dir_ / "plainfile") << "x";
  TableContext bad{dir_ / "plainfile", progress};
  EXPECT_THROW(loadStandardTables(bad), TableError);
}

TEST_F(TableFiles, WriterLeavesNoPartialFile) {
  NullProgress progress;
  TableContext ctx{dir_, progress};
  {
    TableFileWriter w(ctx, "partial.bin");
    w.write("abc", 3);
    // destroyed without commit, as when an exception leaves a generator
  }
  EXPECT_FALSE(fs::exists(dir_ / "partial.bin"));
  EXPECT_FALSE(fs::exists(dir_ / "partial.bin.tmp"));
  TableFileWriter w(ctx, "whole.bin");
  w.write("abc", 3);
  w.commit();
  EXPECT_EQ(fs::file_size(dir_ / "whole.bin"), 3u);
}

}  // namespace
}  // namespace qd
