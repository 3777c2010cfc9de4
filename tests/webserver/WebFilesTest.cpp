#include "webserver/WebFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/TestDir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class WebFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test::freshTestDir("qd-webfiles");
    user_ = root_ / "user";
    shipped_ = root_ / "shipped";
    writeFile(shipped_ / "faces" / "red1.gif", "shipped red");
    writeFile(shipped_ / "faces" / "blue1.gif", "shipped blue");
    writeFile(user_ / "faces" / "red1.gif", "user red");
    writeFile(user_ / "cube.ini", "[WebServer]\nport=8080\n");
    writeFile(root_ / "secret.gif", "secret");
    folders_ = {user_, shipped_};
  }
  void TearDown() override { fs::remove_all(root_); }

  FileLookup lookup(const std::string& path) { return findServedFile(folders_, path).result; }

  fs::path root_, user_, shipped_;
  std::vector<fs::path> folders_;
};

TEST_F(WebFilesTest, TheUsersFileReplacesTheShippedOne) {
  const ServedFile red = findServedFile(folders_, "faces/red1.gif");
  ASSERT_EQ(red.result, FileLookup::Found);
  EXPECT_EQ(readWholeFile(red.path), "user red");
  const ServedFile blue = findServedFile(folders_, "faces/blue1.gif");
  ASSERT_EQ(blue.result, FileLookup::Found);
  EXPECT_EQ(readWholeFile(blue.path), "shipped blue");
  EXPECT_EQ(lookup("faces/green1.gif"), FileLookup::Missing);
  EXPECT_EQ(lookup("faces/red%31.gif"), FileLookup::Found);  // an escaped "1"
}

TEST_F(WebFilesTest, PathsThatLeaveTheFolderAreRefusedInEveryForm) {
  const std::string refused[] = {
      "faces/../cube.ini",
      "../secret.gif",
      "faces/../../secret.gif",
      "..",
      "/etc/passwd",
      "//etc/passwd",
      "%2e%2e/secret.gif",
      "%2E%2E/secret.gif",
      "faces/%2e%2e/%2e%2e/secret.gif",
      ".%2e/secret.gif",
      "%2fetc%2fpasswd",
      "faces%2f..%2f..%2fsecret.gif",
      "faces\\..\\..\\secret.gif",
      "C:/windows/faces.gif",
      "faces/./red1.gif",
      "faces/red1.gif%00.txt",
      "faces/%zzred1.gif",
      "faces/red1.gif%2",
  };
  for (const std::string& path : refused) EXPECT_EQ(lookup(path), FileLookup::Refused) << path;
}

TEST_F(WebFilesTest, SymbolicLinksMayNotLeadOutOfTheFolder) {
  fs::create_symlink(root_ / "secret.gif", user_ / "faces" / "out.gif");
  fs::create_directory_symlink(root_, user_ / "faces" / "up");
  fs::create_symlink(user_ / "faces" / "red1.gif", user_ / "faces" / "alias.gif");
  EXPECT_EQ(lookup("faces/out.gif"), FileLookup::Refused);
  EXPECT_EQ(lookup("faces/up/secret.gif"), FileLookup::Refused);
  ASSERT_EQ(lookup("faces/alias.gif"), FileLookup::Found);
}

TEST_F(WebFilesTest, OnlyPlainFilesAreServed) {
  fs::create_directories(user_ / "faces" / "dir.gif");
  ASSERT_EQ(::mkfifo((user_ / "faces" / "pipe.gif").c_str(), 0600), 0);
  EXPECT_EQ(lookup("faces/dir.gif"), FileLookup::Refused);
  EXPECT_EQ(lookup("faces/pipe.gif"), FileLookup::Refused);
  EXPECT_THROW(readWholeFile(user_ / "faces" / "pipe.gif"), std::runtime_error);
}

TEST_F(WebFilesTest, TemplatesComeFromTheFirstFolderThatHasThem) {
  writeFile(shipped_ / "result1.txt", "shipped 1");
  writeFile(shipped_ / "result2.txt", "shipped 2");
  writeFile(user_ / "result2.txt", "user 2");
  EXPECT_EQ(readTemplate(folders_, "result1.txt"), "shipped 1");
  EXPECT_EQ(readTemplate(folders_, "result2.txt"), "user 2");
  try {
    readTemplate(folders_, "result3.txt");
    FAIL() << "a missing template must not pass";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("result3.txt"), std::string::npos);
  }
}

TEST(WebFoldersTest, BesideCubeIniFirstThenTheShippedFolders) {
  const auto folders = webFolders("/home/u/.config/quadrelle", "/usr/bin", "/src/web");
  const std::vector<fs::path> expected = {"/home/u/.config/quadrelle", "/usr/bin/web", "/src/web",
                                          "/usr/share/quadrelle/web"};
  EXPECT_EQ(folders, expected);
}

}  // namespace
}  // namespace qd
