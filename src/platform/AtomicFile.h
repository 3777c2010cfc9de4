// File access of the list's files (maneuver files, the HTML page): errors name the file, and
// a regular file is written under a temporary name and renamed over the target only when
// complete, so a failed save leaves the previous file as it was.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace qd {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes content to file, replacing it. Throws FileError.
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
