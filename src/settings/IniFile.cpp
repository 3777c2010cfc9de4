#include "settings/IniFile.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/AtomicFile.h"

namespace qd {

namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The section name of a "[name]" line, or nullopt.
std::optional<std::string_view> sectionName(std::string_view line) {
  line = trimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trimBlanks(line.substr(1, close - 1));
}

// The key of a "key=value" line, or nullopt for comments and other lines.
std::optional<std::string_view> keyName(std::string_view line) {
  const std::string_view t = trimBlanks(line);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return trimBlanks(line.substr(0, eq));
}

void checkName(std::string_view what, std::string_view name) {
  if (trimBlanks(name).empty() || trimBlanks(name).size() != name.size())
    throw IniError("An INI " + std::string(what) + " name must not be empty or padded: \"" +
                   std::string(name) + "\"");
  for (char c : name)
    if (c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']')
      throw IniError("An INI " + std::string(what) + " name cannot hold \"" + std::string(1, c) +
                     "\": \"" + std::string(name) + "\"");
}

}  // namespace

std::optional<int> parseIniInteger(std::string_view text) {
  text = trimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  // Hexadecimal spells the 32 bits, as colours are written: $FFFFFFFF is -1. The sign is
  // applied in 64 bits, so -$80000000 (2^31) is out of range rather than an overflow.
  const int64_t magnitude = base == 16 ? int64_t{static_cast<int32_t>(static_cast<uint32_t>(value))}
                                       : static_cast<int64_t>(value);
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<int32_t>::min() ||
      signedValue > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int>(signedValue);
}

IniFile::IniFile(std::filesystem::path file) : path_(std::move(file)) {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    if (ec) readProblem_ = "Cannot read \"" + path_.string() + "\": " + ec.message();
    return;
  }
  if (!std::filesystem::is_regular_file(path_, ec)) {
    readProblem_ = "Cannot read \"" + path_.string() + "\": it is not a file";
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    readProblem_ = "Cannot read \"" + path_.string() + "\": " + std::strerror(errno);
    return;
  }
  std::stringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    readProblem_ = "Cannot read \"" + path_.string() + "\": " + std::strerror(errno);
    return;
  }
  std::string line;
  std::istringstream lines(content.str());
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

std::optional<size_t> IniFile::findSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = sectionName(lines_[i]);
    if (name && sameName(*name, section)) return i;
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::findKey(size_t sectionLine, std::string_view key) const {
  for (size_t i = sectionLine + 1; i < lines_.size(); ++i) {
    if (sectionName(lines_[i])) break;
    const auto name = keyName(lines_[i]);
    if (name && sameName(*name, key)) return i;
  }
  return std::nullopt;
}

size_t IniFile::sectionEnd(size_t sectionLine) const {
  size_t end = sectionLine + 1;
  for (size_t i = sectionLine + 1; i < lines_.size(); ++i) {
    if (sectionName(lines_[i])) break;
    if (!trimBlanks(lines_[i]).empty()) end = i + 1;
  }
  return end;
}

std::optional<std::string> IniFile::readString(std::string_view section,
                                               std::string_view key) const {
  const auto s = findSection(section);
  if (!s) return std::nullopt;
  const auto k = findKey(*s, key);
  if (!k) return std::nullopt;
  const std::string& line = lines_[*k];
  return std::string(trimBlanks(std::string_view(line).substr(line.find('=') + 1)));
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto text = readString(section, key);
  if (!text) return fallback;
  return parseIniInteger(*text).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  const auto text = readString(section, key);
  if (!text) return fallback;
  const auto value = parseIniInteger(*text);
  return value ? *value != 0 : fallback;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  checkName("section", section);
  checkName("key", key);
  if (value.find_first_of("\r\n") != std::string_view::npos)
    throw IniError("An INI value cannot span lines (key \"" + std::string(key) + "\")");
  const std::string line = std::string(key) + "=" + std::string(value);
  if (const auto s = findSection(section)) {
    if (const auto k = findKey(*s, key))
      lines_[*k] = line;
    else
      lines_.insert(lines_.begin() + static_cast<long>(sectionEnd(*s)), line);
  } else {
    if (!lines_.empty() && !trimBlanks(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
  }
  save();
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

std::string IniFile::text() const {
  std::string out;
  for (const std::string& line : lines_) out += line + "\n";
  return out;
}

void IniFile::save() const {
  // A file we could not read may hold settings we know nothing of: never replace it.
  if (!readProblem_.empty())
    throw IniError(readProblem_ + "; the setting is kept until the program ends but not saved");
  try {
    writeFileReplacing(path_, text());
  } catch (const FileError& e) {
    throw IniError(e.what());
  }
}

}  // namespace qd
