// File access of the list's files (maneuver files, the HTML page): errors name the file, and
// a file is written under a temporary name and renamed over the target only when complete,
// so a failed save leaves the previous file as it was.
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
void writeFileReplacing(const std::filesystem::path& file, std::string_view content);

// The message of a failed operation on a file: "Cannot <what> "<file>": <reason>".
std::string fileErrorText(std::string_view what, const std::filesystem::path& file,
                          const std::string& reason);

}  // namespace qd
