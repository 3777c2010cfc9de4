#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace qd {

std::string fileErrorText(std::string_view what, const std::filesystem::path& file,
                          const std::string& reason) {
  return "Cannot " + std::string(what) + " \"" + file.string() + "\": " + reason;
}

void writeFileReplacing(const std::filesystem::path& file, std::string_view content) {
  namespace fs = std::filesystem;
  // Beside the target, so the rename stays on one file system and is atomic.
  fs::path temp = file;
  temp += ".part";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) throw FileError(fileErrorText("create", temp, std::strerror(errno)));
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    const std::string reason = std::strerror(written ? errno : writeErrno);
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw FileError(fileErrorText("write", temp, reason));
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw FileError(fileErrorText("replace", file, ec.message()));
  }
}

}  // namespace qd
