// Our own INI file: "[Section]" lines, then "Key=Value" lines. Sections and keys are found
// regardless of case, as INI readers have always done, but whatever we write keeps the exact
// names we were given. Lines we do not touch (other sections, comments, unknown keys) stay as
// they were. Every write goes to the file at once.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

class IniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IniFile {
 public:
  // Reads the file. A missing file is simply empty (it is created on the first write); an
  // unreadable one is treated the same, and readProblem() tells why.
  explicit IniFile(std::filesystem::path file);

  const std::filesystem::path& path() const { return path_; }
  // Why the file could not be read; empty when it was read or did not exist.
  const std::string& readProblem() const { return readProblem_; }

  // The value as written after "=", without surrounding blanks; nullopt when the key is absent.
  std::optional<std::string> readString(std::string_view section, std::string_view key) const;
  // A whole number: decimal, or hexadecimal after "$" or "0x"; `fallback` when the key is
  // absent or its value is not such a number.
  int readInteger(std::string_view section, std::string_view key, int fallback) const;
  // Any number other than 0 is true; `fallback` when absent or not a number.
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;

  // Sets the value and saves the file. The value is kept in memory either way; IniError when
  // the file cannot be written, or when it exists but could not be read (it is then left as
  // it is rather than replaced by what little we know of it).
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, int value);
  // Written as 1 or 0.
  void writeBool(std::string_view section, std::string_view key, bool value);

  // The file's text as it is (or will be) on disk.
  std::string text() const;

 private:
  // Index of the "[section]" line, or nullopt.
  std::optional<size_t> findSection(std::string_view section) const;
  // Index of the key's line inside the section starting at sectionLine, or nullopt.
  std::optional<size_t> findKey(size_t sectionLine, std::string_view key) const;
  // One past the section's last line that is not blank.
  size_t sectionEnd(size_t sectionLine) const;
  void save() const;

  std::filesystem::path path_;
  std::string readProblem_;
  std::vector<std::string> lines_;
};

// Reads a whole number as INI readers do (see readInteger); nullopt when it is none.
std::optional<int> parseIniInteger(std::string_view text);

}  // namespace qd
