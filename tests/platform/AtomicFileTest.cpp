// Saving a list file over whatever the name points at.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TestDir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// SetUp points dir at a scratch folder and TearDown deletes it with its contents, so entries() can
// be compared with an exact list of names in the tests below.
class ListFileTest : public testing::Test {
 protected:
  void SetUp() override { dir = test::freshTestDir("quadrelle-listfile"); }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed back. Binary mode keeps the bytes as given.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static struct stat statOf(const fs::path& file) {
    // stat follows symbolic links, so a link's path yields the mode and inode of its target. If
    // the call fails, the test is marked failed and the zeroed struct is returned.
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st;
  }
  // The folder's entries, to see that no temporary file is left behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // directory_iterator gives names in no particular order, so they are sorted to compare equal
    // to a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(ListFileTest, ANewFileGetsTheContentAndNothingElseIsLeft) {
  writeFileReplacing(dir / "new.txt", "R U\r\n");
  EXPECT_EQ(read(dir / "new.txt"), "R U\r\n");
  // The second save goes over the file the first one made, with a shorter text: any tail of "R U"
  // left behind would show up in the comparison.
  writeFileReplacing(dir / "new.txt", "F\r\n");
  EXPECT_EQ(read(dir / "new.txt"), "F\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"new.txt"});
}

TEST_F(ListFileTest, AnExistingFileKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0640, 0604, 0755}) {
    SCOPED_TRACE(mode);
    const fs::path file = write("kept.txt", "old");
    // chmod sets the mode exactly, whereas a mode given at creation is narrowed by the umask. From
    // the second round on, write() reuses the file with the previous round's mode, so it has to be
    // set anew.
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    writeFileReplacing(file, "new");
    EXPECT_EQ(read(file), "new");
    // The mask drops the file type bits from st_mode: a regular file with 0100640 compares as
    // 0640.
    EXPECT_EQ(statOf(file).st_mode & 07777, mode);
  }
}

TEST_F(ListFileTest, SymbolicLinksAreWrittenThroughAndStayLinks) {
  fs::create_directories(dir / "real");
  const fs::path target = write("real/cubes.txt", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  struct Case {
    const char* link;
    fs::path to;  // as stored in the link
  };
  const Case cases[] = {
      {"absolute.txt", target},
      {"relative.txt", "real/cubes.txt"},
      {"chain.txt", "absolute.txt"},  // a link to a link
  };
  for (const Case& c : cases) fs::create_symlink(c.to, dir / c.link);
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The text differs in each round, "round 1" to "round 3", so content left by the previous link
    // cannot pass for a successful save through this one.
    const std::string content = "round " + std::to_string(++round);
    writeFileReplacing(dir / c.link, content);
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    // Comparing the stored text also catches a link that was recreated with another path to the
    // same target, such as an absolute one in place of a relative one.
    EXPECT_EQ(fs::read_symlink(dir / c.link), c.to);
    EXPECT_EQ(read(target), content);
    EXPECT_EQ(statOf(target).st_mode & 07777, 0600u);
  }
  // A link to a file that does not exist yet creates that file.
  fs::create_symlink("real/later.txt", dir / "dangling.txt");
  writeFileReplacing(dir / "dangling.txt", "made");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
  EXPECT_EQ(read(dir / "real" / "later.txt"), "made");
  EXPECT_EQ(entries(), (std::vector<std::string>{"absolute.txt", "chain.txt", "dangling.txt",
                                                 "real", "relative.txt"}));
}

TEST_F(ListFileTest, HardLinksKeepSharingTheFile) {
  // The old text is longer than the new one, so writing into the same file without truncating it
  // would leave a visible tail.
  const fs::path first = write("first.txt", "old contents, longer than the new");
  fs::create_hard_link(first, dir / "second.txt");
  const ino_t inode = statOf(first).st_ino;
  writeFileReplacing(dir / "second.txt", "new");
  EXPECT_EQ(read(first), "new");
  EXPECT_EQ(read(dir / "second.txt"), "new");
  // Renaming a new file over second.txt would split the pair: first.txt would keep the old text
  // and its link count would drop to 1. The same inode with a count of 2 shows that the file was
  // written in place.
  EXPECT_EQ(statOf(first).st_ino, inode);
  EXPECT_EQ(statOf(first).st_nlink, 2u);
}

TEST_F(ListFileTest, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
  // The inner folder makes "folder" non-empty, and its survival is checked at the end.
  fs::create_directories(dir / "folder" / "inside");
  // A bound Unix socket has a name in the folder like a file.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (dir / "socket").string();
  // The strict comparison leaves room in the fixed-size sun_path for the terminating zero that
  // strcpy adds.
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_symlink("folder", dir / "link to folder");

  for (const char* name : {"folder", "socket", "link to folder"}) {
    SCOPED_TRACE(name);
    try {
      writeFileReplacing(dir / name, "text");
      // ADD_FAILURE records the failure and goes on, so the remaining names are still tried and
      // the socket is still closed. FAIL would return from the test here.
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  ::close(sock);
  EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
  EXPECT_TRUE(fs::is_socket(dir / "socket"));
  EXPECT_TRUE(fs::is_symlink(dir / "link to folder"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "link to folder", "socket"}));
}

TEST_F(ListFileTest, DevicesAndPipesAreWrittenToDirectly) {
  writeFileReplacing("/dev/null", "discarded");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // A FIFO: the text arrives at its reader, and the FIFO stays.
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for reading blocks until a writer opens it, so the reader needs a thread of its
  // own. Its read ends once the writing side is closed, and received may be looked at only after
  // the join.
  std::thread reader([&] { received = read(fifo); });
  writeFileReplacing(fifo, "through the pipe");
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A pipe reached by its descriptor's name, as /dev/stdout is when stdout is a pipe.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The short text fits in the pipe's buffer, so the write completes although nobody reads until
  // afterwards.
  writeFileReplacing("/proc/self/fd/" + std::to_string(ends[1]), "by descriptor");
  ::close(ends[1]);
  char buf[64] = {};
  // "by descriptor" is 13 bytes. The zeroed buffer supplies the terminator that the string
  // comparison needs.
  EXPECT_EQ(::read(ends[0], buf, sizeof buf), 13);
  EXPECT_STREQ(buf, "by descriptor");
  ::close(ends[0]);
  EXPECT_EQ(entries(), std::vector<std::string>{"fifo"});
}

TEST_F(ListFileTest, ARedirectedDescriptorIsAppendedToNotReplaced) {
  // As `quadrelle export IN -o /dev/stdout > out.txt` (or >>) leaves it: the shell's file
  // gets the text after what it holds, and stays the file the descriptor refers to.
  const fs::path file = write("out.txt", "before\n");
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const ino_t inode = statOf(file).st_ino;
  // The name under /proc leads to out.txt, a regular file, yet it must not be replaced: the open
  // descriptor would go on referring to the old inode, and later output through it would miss the
  // new file.
  writeFileReplacing("/proc/self/fd/" + std::to_string(fd), "after\n");
  ::close(fd);
  EXPECT_EQ(read(file), "before\nafter\n");
  EXPECT_EQ(statOf(file).st_ino, inode);
  EXPECT_EQ(entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(ListFileTest, AFailedWriteNamesTheFileAndLeavesNothingBehind) {
  try {
    // The parent folder does not exist, so the save has nowhere to create the file.
    writeFileReplacing(dir / "no folder" / "cubes.txt", "R");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("cubes.txt"), std::string::npos) << e.what();
  }
  // /dev/full takes no data: the error is reported, the device stays.
  EXPECT_THROW(writeFileReplacing("/dev/full", "R"), FileError);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // The missing parent folder must not have been created either.
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace qd
