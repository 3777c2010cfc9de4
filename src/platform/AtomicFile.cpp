#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

namespace qd {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) { return std::strerror(error); }

[[noreturn]] void fail(std::string_view what, const fs::path& file, int error) {
  throw FileError(fileErrorText(what, file, errnoText(error)), error);
}

// Closes the descriptor on every path out of a direct write.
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
bool writeAll(int fd, const char* data, size_t bytes) {
  while (bytes > 0) {
    const ssize_t n = ::write(fd, data, bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

// Six characters for a temporary name, different in every call of every process.
std::string randomSuffix() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}() ^
                                   (static_cast<uint64_t>(::getpid()) << 32)};
  std::lock_guard lock(mutex);
  std::string s(6, ' ');
  for (char& c : s) c = kLetters[generator() % (sizeof kLetters - 1)];
  return s;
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
    if (ec) throw FileError(fileErrorText("read the link", p, ec.message()), ec.value());
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  fail("write", file, ELOOP);
}

// A device, a pipe or a file reached through one of this process's descriptors: written where
// it is, never replaced. A regular file is appended to, which keeps what the shell's ">" or
// ">>" redirection expects.
void writeDirectly(const fs::path& file, std::string_view content, bool append) {
  Fd fd(::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0)));
  if (fd.get() < 0) fail("open", file, errno);
  if (!writeAll(fd.get(), content.data(), content.size()) || !fd.close())
    fail("write", file, errno);
}

// A regular file with several names: rewritten in place so the other names keep sharing it.
// Not atomic, which is the price of keeping the links.
void writeInPlace(const fs::path& file, std::string_view content) {
  Fd fd(::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) fail("open", file, errno);
  if (!writeAll(fd.get(), content.data(), content.size()) ||
      ::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.get()) != 0 ||
      !fd.close())
    fail("write", file, errno);
}

// Takes the writer's lock of a fresh temporary file. False when a clean-up removed the file
// between its creation and the lock (it took the file for stale): the caller makes another.
bool lockFreshTemporary(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    // A file system without locks: the file is written unlocked, and clean-ups that cannot
    // tell whether its writer is alive leave it alone (temporaryInUse).
    if (errno != EINTR) return true;
  }
  struct stat st;
  return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

// Removes the temporaries of `target` and `marker` whose writers are gone: a killed save
// leaves its temporary behind, and nothing else would ever remove it.
void removeStaleTemporariesOf(const fs::path& target, std::string_view marker) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (isTemporaryNameOf(p.filename().string(), name, marker)) removeStaleTemporary(p);
  }
}

}  // namespace

bool isTemporaryNameOf(std::string_view file, std::string_view target, std::string_view marker) {
  if (target.empty() || file.size() != target.size() + marker.size() + 6) return false;
  if (file.substr(0, target.size()) != target ||
      file.substr(target.size(), marker.size()) != marker)
    return false;
  for (const char c : file.substr(target.size() + marker.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

namespace {

int openForLock(const fs::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Tries the writer's lock of a file opened by openForLock: 1 when the lock was free (the
// descriptor holds it now), 0 when a writer holds it, -1 when that cannot be told (the file
// is gone, unreadable, no regular file, or on a file system without locks).
int tryWriterLock(const Fd& fd) {
  if (fd.get() < 0) return -1;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? 0 : -1;
  }
  return 1;
}

}  // namespace

bool temporaryInUse(const fs::path& file) {
  Fd fd(openForLock(file));
  const int lock = tryWriterLock(fd);
  if (lock >= 0) return lock == 0;
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));  // there, but its writer cannot be told
}

bool removeStaleTemporary(const fs::path& file) {
  Fd fd(openForLock(file));
  const int lock = tryWriterLock(fd);
  if (lock < 0) {
    std::error_code ec;
    return !fs::exists(fs::symlink_status(file, ec));
  }
  if (lock == 0) return false;
  // Only the file that was locked: the name might have been taken by a new file since.
  struct stat locked, named;
  if (::fstat(fd.get(), &locked) == 0 && ::lstat(file.c_str(), &named) == 0 &&
      locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
    ::unlink(file.c_str());
  return true;
}

std::string fileErrorText(std::string_view what, const std::filesystem::path& file,
                          const std::string& reason) {
  return "Cannot " + std::string(what) + " \"" + file.string() + "\": " + reason;
}

AtomicFile::AtomicFile(std::filesystem::path target, const Options& options)
    : target_(std::move(target)) {
  if (target_.empty()) fail("write", target_, ENOENT);
  struct stat existing;
  const bool replacing =
      !options.permissions && ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  // A new file gets the usual permissions (0666 less the umask); the replacement of an existing
  // one is private until it has that file's permissions.
  const mode_t mode = replacing || options.permissions ? 0600 : 0666;
  removeStaleTemporariesOf(target_, options.tempMarker);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = target_;
    temp_ += std::string(options.tempMarker) + randomSuffix();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd_ < 0 && errno != EEXIST) break;
    if (fd_ >= 0 && !lockFreshTemporary(fd_)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0) fail("create", temp_, errno);
  auto undo = [&](std::string_view what, int error) {
    const fs::path temp = temp_;
    discard();
    fail(what, temp, error);
  };
  if (options.permissions) {
    if (::fchmod(fd_, *options.permissions) != 0) undo("set the permissions of", errno);
  } else if (replacing) {
    // Only root may give a file away; anybody else keeps owning the new file.
    if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
      undo("set the owner of", errno);
    if (::fchmod(fd_, existing.st_mode & 07777) != 0) undo("set the permissions of", errno);
  }
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void AtomicFile::write(const void* data, size_t bytes) {
  if (fd_ < 0) fail("write", temp_.empty() ? target_ : temp_, EBADF);
  if (!writeAll(fd_, static_cast<const char*>(data), bytes)) fail("write", temp_, errno);
}

void AtomicFile::finish() {
  if (finished_) return;
  if (fd_ < 0) fail("write", temp_.empty() ? target_ : temp_, EBADF);
  int error = ::fsync(fd_) == 0 ? 0 : errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error != 0) {
    // The message is taken before the clean-up can overwrite errno.
    const fs::path temp = temp_;
    discard();
    fail("write", temp, error);
  }
  finished_ = true;
}

void AtomicFile::commit() {
  finish();
  if (temp_.empty()) fail("write", target_, EBADF);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    discard();
    fail("replace", target_, error);
  }
  temp_.clear();
  // The rename itself reaches the disk with its folder.
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

void writeFileReplacing(const std::filesystem::path& file, std::string_view content) {
  if (file.empty()) fail("write", file, ENOENT);
  struct stat st;
  bool viaProc = false;
  if (::stat(file.c_str(), &st) != 0) {
    if (errno != ENOENT) fail("write", file, errno);
    AtomicFile out(linkTarget(file, viaProc));
    out.write(content);
    out.commit();
    return;
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    writeDirectly(file, content, false);
    return;
  }
  if (!S_ISREG(st.st_mode))
    throw FileError(fileErrorText("replace", file, "it is not a regular file"));
  const fs::path target = linkTarget(file, viaProc);
  if (viaProc) {
    writeDirectly(file, content, true);
  } else if (st.st_nlink > 1) {
    writeInPlace(target, content);
  } else {
    AtomicFile out(target);
    out.write(content);
    out.commit();
  }
}

}  // namespace qd
