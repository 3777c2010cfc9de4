// Writing files so that a failure never costs the previous file: every file the program writes
// (table files, maneuver files, web pages, cube.ini) goes through here. A regular file is
// written under a temporary name of its own beside the target, synced, and renamed over the
// target only when complete; errors name the file and the system's reason.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qd {

class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, int error = 0)
      : std::runtime_error(message), error_(error) {}
  // The errno of the failed call, 0 when the fault is no system error.
  int error() const { return error_; }

 private:
  int error_;
};

// A new version of one file, written in blocks and put in place by commit(). The temporary
// file is named target + tempMarker + six random characters, so two programs writing the same
// file never write into one temporary. Unless commit() succeeds, the destructor removes it.
// While the object lives, the temporary file is locked (flock), which tells it from one whose
// writer was killed: such stale temporaries of the same target and marker are removed when
// the next AtomicFile of that target is made.
class AtomicFile {
 public:
  struct Options {
    // Inserted between the target's name and the random characters of the temporary file.
    std::string_view tempMarker = ".part.";
    // Permissions the file gets; without them a new file gets 0666 less the umask and the
    // replacement of an existing file keeps that file's permissions (and owner, where the
    // process may give files away).
    std::optional<mode_t> permissions;
  };

  // Creates the temporary file at once (FileError with the errno when it cannot be), so a
  // folder where nothing can be saved is known before the content is made. Writes `target`
  // itself: a symbolic link is replaced, not followed (see writeFileReplacing).
  explicit AtomicFile(std::filesystem::path target) : AtomicFile(std::move(target), Options{}) {}
  AtomicFile(std::filesystem::path target, const Options& options);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Throws FileError ("Cannot write "<temporary>": <reason>"); the temporary file stays
  // until the object goes, so the caller may still report it.
  void write(const void* data, size_t bytes);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Flushes and syncs the temporary file and closes it; after this only commit() or the
  // destructor. Throws FileError and removes the temporary file when a write failed late.
  void finish();
  // finish(), then renames the temporary file over the target and syncs the folder. Throws
  // FileError (the temporary file is removed, the target stays as it was).
  void commit();
  // Removes the temporary file now; the target stays as it was.
  void discard();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& tempPath() const { return temp_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool finished_ = false;
};

// Whether `file` is a temporary file whose writer is still at work (it holds the lock).
bool temporaryInUse(const std::filesystem::path& file);

// Removes `file` unless its writer is still at work; true when it was removed (or was gone).
// Meant for temporaries of AtomicFile's naming only: any other file is unlocked, so removed.
bool removeStaleTemporary(const std::filesystem::path& file);

// Whether `file` is named as AtomicFile names the temporaries of `target`: its name, then
// marker, then six letters or digits.
bool isTemporaryNameOf(std::string_view file, std::string_view target, std::string_view marker);

// Writes content to file, replacing it. Throws FileError; a failure leaves the file as it was.
// - A symbolic link is followed: its target gets the content, the link stays.
// - An existing file keeps its permissions (and its owner where the process may set it).
// - A file with several hard links is rewritten in place, so every name sees the new content.
// - A character device or a pipe (/dev/stdout, /dev/null, a FIFO) is written to directly.
// - Anything else that is no regular file (a folder, a block device, a socket) is refused
//   and left alone.
void writeFileReplacing(const std::filesystem::path& file, std::string_view content);

// The message of a failed operation on a file: "Cannot <what> "<file>": <reason>".
std::string fileErrorText(std::string_view what, const std::filesystem::path& file,
                          const std::string& reason);

}  // namespace qd
