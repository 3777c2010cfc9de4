#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace qd {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) { return std::strerror(error); }

// Closes the descriptor on every path out of a write.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close reports a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes everything; false (errno set) on failure.
bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The file a chain of symbolic links ends at (the last link's target when that does not exist
// yet, so that saving through a dangling link creates its target). `viaProc` tells whether the
// chain passes through /proc, as /dev/stdout does: such a path names an open descriptor of
// this process, not a file that may be replaced.
fs::path linkTarget(const fs::path& file, bool& viaProc) {
  fs::path p = file;
  viaProc = false;
  for (int depth = 0; depth < 40; ++depth) {
    if (p.string().starts_with("/proc/")) viaProc = true;
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) throw FileError(fileErrorText("read the link", p, ec.message()));
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  throw FileError(fileErrorText("write", file, errnoText(ELOOP)));
}

// A device, a pipe or a file reached through one of this process's descriptors: written where
// it is, never replaced. A regular file is appended to, which keeps what the shell's ">" or
// ">>" redirection expects.
void writeDirectly(const fs::path& file, std::string_view content, bool append) {
  Fd fd(::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0)));
  if (fd.get() < 0) throw FileError(fileErrorText("open", file, errnoText(errno)));
  if (!writeAll(fd.get(), content) || !fd.close())
    throw FileError(fileErrorText("write", file, errnoText(errno)));
}

// A regular file with several names: rewritten in place so the other names keep sharing it.
// Not atomic, which is the price of keeping the links.
void writeInPlace(const fs::path& file, std::string_view content) {
  Fd fd(::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw FileError(fileErrorText("open", file, errnoText(errno)));
  if (!writeAll(fd.get(), content) ||
      ::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.get()) != 0 ||
      !fd.close())
    throw FileError(fileErrorText("write", file, errnoText(errno)));
}

// A name beside the target that nothing else uses: two programs saving the same file at once
// each get their own.
fs::path freshTempName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  fs::path temp = target;
  temp += ".part" + std::to_string(::getpid()) + "-" + std::to_string(seed % 100000) + "-" +
          std::to_string(counter++);
  return temp;
}

// Writes a complete new file beside the target and renames it over the target, so the target
// is either the old file or the new one, never half of each. `existing` (nullptr for a new
// file) gives the permissions and owner to keep.
void writeAndRename(const fs::path& target, std::string_view content, const struct stat* existing) {
  fs::path temp;
  int raw = -1;
  // A new file gets the usual permissions (0666 less the umask); the replacement of an existing
  // one is private until it has that file's permissions.
  const mode_t mode = existing ? 0600 : 0666;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = freshTempName(target);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) throw FileError(fileErrorText("create", temp, errnoText(errno)));
  Fd fd(raw);
  auto fail = [&](std::string_view what, const fs::path& file, int error) {
    ::unlink(temp.c_str());
    throw FileError(fileErrorText(what, file, errnoText(error)));
  };
  if (existing) {
    // Only root may give a file away; anybody else keeps owning the new file.
    if (::fchown(fd.get(), existing->st_uid, existing->st_gid) != 0 && errno != EPERM)
      fail("set the owner of", temp, errno);
    if (::fchmod(fd.get(), existing->st_mode & 07777) != 0)
      fail("set the permissions of", temp, errno);
  }
  if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0 || !fd.close())
    fail("write", temp, errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail("replace", target, errno);
  // The rename itself reaches the disk with its folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::string fileErrorText(std::string_view what, const std::filesystem::path& file,
                          const std::string& reason) {
  return "Cannot " + std::string(what) + " \"" + file.string() + "\": " + reason;
}

void writeFileReplacing(const std::filesystem::path& file, std::string_view content) {
  if (file.empty()) throw FileError(fileErrorText("write", file, errnoText(ENOENT)));
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) {
    if (errno != ENOENT) throw FileError(fileErrorText("write", file, errnoText(errno)));
    bool viaProc;
    const fs::path target = linkTarget(file, viaProc);
    writeAndRename(target, content, nullptr);
    return;
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    writeDirectly(file, content, false);
    return;
  }
  if (!S_ISREG(st.st_mode))
    throw FileError(fileErrorText("replace", file, "it is not a regular file"));
  bool viaProc;
  const fs::path target = linkTarget(file, viaProc);
  if (viaProc)
    writeDirectly(file, content, true);
  else if (st.st_nlink > 1)
    writeInPlace(target, content);
  else
    writeAndRename(target, content, &st);
}

}  // namespace qd
