#include "webserver/WebFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace qd {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path with its %XX escapes decoded; nullopt for a broken escape.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexValue(text[i + 1]);
    const int lo = hexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// A relative path that stays where it starts: no "." or ".." part, no root, no drive.
bool staysInside(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + start, end - start);
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool isInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return f != file.end();
}

}  // namespace

std::vector<fs::path> webFolders(const fs::path& configDir, const fs::path& programDir,
                                 const fs::path& sourceWebDir) {
  std::vector<fs::path> folders{configDir, programDir / kWebDefaultsFolder};
  if (!sourceWebDir.empty()) folders.push_back(sourceWebDir);
  folders.push_back(programDir.parent_path() / "share" / "quadrelle" / kWebDefaultsFolder);
  return folders;
}

ServedFile findServedFile(const std::vector<fs::path>& folders, std::string_view requestPath) {
  const std::optional<std::string> name = percentDecoded(requestPath);
  if (!name || !staysInside(*name)) return {FileLookup::Refused, {}};
  for (const fs::path& folder : folders) {
    std::error_code ec;
    const fs::path candidate = folder / *name;
    if (!fs::exists(fs::symlink_status(candidate, ec))) continue;
    const fs::path root = fs::canonical(folder, ec);
    if (ec) continue;
    const fs::path real = fs::canonical(candidate, ec);
    // A link that leads out of the folder, or nowhere, serves nothing.
    if (ec || !isInside(real, root)) return {FileLookup::Refused, {}};
    if (!fs::is_regular_file(real, ec)) return {FileLookup::Refused, {}};
    return {FileLookup::Found, real};
  }
  return {FileLookup::Missing, {}};
}

std::string readWholeFile(const fs::path& file) {
  // Non-blocking open: a FIFO put in the folder must not hang the connection.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("Cannot open file \"" + file.string() + "\". " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw std::runtime_error("Cannot open file \"" + file.string() + "\". Not a file");
  }
  std::string content;
  content.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw std::runtime_error("Cannot read file \"" + file.string() + "\". " + std::strerror(err));
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

std::string readTemplate(const std::vector<fs::path>& folders, std::string_view name) {
  for (const fs::path& folder : folders) {
    std::error_code ec;
    const fs::path file = folder / name;
    if (fs::is_regular_file(file, ec)) return readWholeFile(file);
  }
  throw std::runtime_error("Cannot open file \"" + std::string(name) +
                           "\". No such file or directory");
}

}  // namespace qd
