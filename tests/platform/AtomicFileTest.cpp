// The one file writer: a failure leaves the previous file, no temporary file stays behind, and
// messages carry the system's reason.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/TestDir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::freshTestDir("qd-atomic"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Every name in the folder, so that a left-over temporary shows.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void store(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

mode_t modeOf(const fs::path& p) {
  struct stat st;
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

TEST_F(AtomicFileTest, WritesBlocksAndPutsThemInPlaceOnlyOnCommit) {
  const fs::path file = dir_ / "big.bin";
  store(file, "old");
  AtomicFile out(file);
  EXPECT_EQ(out.tempPath().parent_path(), dir_);
  EXPECT_TRUE(out.tempPath().filename().string().starts_with("big.bin.part."));
  out.write("first ", 6);
  out.write(std::string_view("second"));
  EXPECT_EQ(read(file), "old");  // nothing shows before the commit
  out.commit();
  EXPECT_EQ(read(file), "first second");
  EXPECT_EQ(names(), std::vector<std::string>{"big.bin"});
}

TEST_F(AtomicFileTest, WithoutCommitTheOldFileStaysAndTheTemporaryGoes) {
  const fs::path file = dir_ / "keep.txt";
  store(file, "old");
  {
    AtomicFile out(file);
    out.write("new");
  }
  {
    AtomicFile out(file);
    out.write("new");
    out.discard();
  }
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.txt"});
}

TEST_F(AtomicFileTest, TwoWritersOfOneFileHaveTemporariesOfTheirOwn) {
  AtomicFile first(dir_ / "shared", {.tempMarker = ".tmp.", .permissions = std::nullopt});
  AtomicFile second(dir_ / "shared", {.tempMarker = ".tmp.", .permissions = std::nullopt});
  EXPECT_NE(first.tempPath(), second.tempPath());
  const std::string name = first.tempPath().filename();
  EXPECT_EQ(name.size(), std::string("shared.tmp.").size() + 6) << name;
  first.write("one");
  second.write("two");
  first.commit();
  second.commit();
  EXPECT_EQ(read(dir_ / "shared"), "two");
  EXPECT_EQ(names(), std::vector<std::string>{"shared"});
}

TEST_F(AtomicFileTest, AFailedRenameLeavesTheTargetAndNamesItsRealCause) {
  const fs::path busy = dir_ / "busy";
  fs::create_directories(busy / "inside");
  AtomicFile out(busy);
  out.write("abc");
  try {
    out.commit();
    FAIL() << "expected a FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.error(), EISDIR);
    EXPECT_EQ(std::string(e.what()),
              "Cannot replace \"" + busy.string() + "\": " + std::strerror(EISDIR));
  }
  EXPECT_TRUE(fs::is_directory(busy / "inside"));
  EXPECT_EQ(names(), std::vector<std::string>{"busy"});
}

TEST_F(AtomicFileTest, AFolderThatIsMissingIsReportedWithItsCause) {
  try {
    AtomicFile out(dir_ / "missing" / "file.txt");
    FAIL() << "expected a FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.error(), ENOENT);
    const std::string what = e.what();
    EXPECT_TRUE(what.starts_with("Cannot create \"" + (dir_ / "missing").string())) << what;
    EXPECT_TRUE(what.ends_with(std::strerror(ENOENT))) << what;
  }
  EXPECT_TRUE(names().empty());
}

// A disk that fills up while writing: here the file size limit does it (EFBIG).
TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const fs::path file = dir_ / "full.txt";
  store(file, "old");
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  std::string message;
  int error = 0;
  {
    AtomicFile out(file);
    rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      out.write("more than four bytes");
    } catch (const FileError& e) {
      message = e.what();
      error = e.error();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(message, "Cannot write \"" + out.tempPath().string() + "\": " + std::strerror(EFBIG));
  }
  EXPECT_EQ(read(file), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"full.txt"});
}

TEST_F(AtomicFileTest, GivenPermissionsWinOverTheUmaskAndTheOldFile) {
  const fs::path file = dir_ / "table.bin";
  store(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  const mode_t savedMask = ::umask(077);
  AtomicFile out(file, {.permissions = 0644});
  ::umask(savedMask);
  out.write("new");
  out.commit();
  EXPECT_EQ(modeOf(file) & 07777, 0644u);
}

TEST_F(AtomicFileTest, ReplacingKeepsPermissionsAndANewFileFollowsTheUmask) {
  const fs::path kept = dir_ / "kept.txt";
  store(kept, "old");
  ::chmod(kept.c_str(), 0640);
  writeFileReplacing(kept, "new");
  EXPECT_EQ(read(kept), "new");
  EXPECT_EQ(modeOf(kept) & 07777, 0640u);

  const mode_t savedMask = ::umask(027);
  writeFileReplacing(dir_ / "fresh.txt", "new");
  ::umask(savedMask);
  EXPECT_EQ(modeOf(dir_ / "fresh.txt") & 07777, 0640u);
}

TEST_F(AtomicFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
  store(dir_ / "real.txt", "old");
  fs::create_symlink("real.txt", dir_ / "link.txt");
  writeFileReplacing(dir_ / "link.txt", "new");
  EXPECT_TRUE(S_ISLNK(modeOf(dir_ / "link.txt")));
  EXPECT_EQ(read(dir_ / "real.txt"), "new");

  // A dangling link gets its target created.
  fs::create_symlink("later.txt", dir_ / "dangling.txt");
  writeFileReplacing(dir_ / "dangling.txt", "made");
  EXPECT_TRUE(S_ISLNK(modeOf(dir_ / "dangling.txt")));
  EXPECT_EQ(read(dir_ / "later.txt"), "made");
  EXPECT_EQ(names(),
            (std::vector<std::string>{"dangling.txt", "later.txt", "link.txt", "real.txt"}));
}

TEST_F(AtomicFileTest, AHardLinkedFileIsRewrittenForEveryName) {
  store(dir_ / "one.txt", "old old old");
  fs::create_hard_link(dir_ / "one.txt", dir_ / "two.txt");
  writeFileReplacing(dir_ / "one.txt", "new");
  EXPECT_EQ(read(dir_ / "two.txt"), "new");
  EXPECT_EQ(fs::hard_link_count(dir_ / "one.txt"), 2u);
}

TEST_F(AtomicFileTest, DevicesAreWrittenDirectlyAndOtherNonFilesRefused) {
  // /dev/null stays a device: it is written to, never replaced.
  EXPECT_NO_THROW(writeFileReplacing("/dev/null", "discarded"));
  EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));

  const fs::path folder = dir_ / "folder";
  fs::create_directories(folder / "inside");
  try {
    writeFileReplacing(folder, "text");
    FAIL() << "expected a FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot replace \"" + folder.string() + "\": it is not a regular file");
  }
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(names(), std::vector<std::string>{"folder"});

  try {
    writeFileReplacing("/dev/full", "text");
    FAIL() << "expected a FileError";
  } catch (const FileError& e) {
    EXPECT_EQ(e.error(), ENOSPC);
    EXPECT_EQ(std::string(e.what()),
              "Cannot write \"/dev/full\": " + std::string(std::strerror(ENOSPC)));
  }
}

}  // namespace
}  // namespace qd
