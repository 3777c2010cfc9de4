// The files the web service reads: the face images a page asks for and the three templates of
// the face page. They come from the web folders: the user's own folder beside cube.ini first
// (files there replace the shipped ones), then the defaults shipped with the program. A request
// never reaches a file outside those folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

inline constexpr char kWebDefaultsFolder[] = "web";
inline constexpr const char* kTemplateNames[3] = {"result1.txt", "result2.txt", "result3.txt"};

// configDir, then the shipped defaults: programDir/web (a build tree), sourceWebDir when not
// empty, and PREFIX/share/quadrelle/web for a program in PREFIX/bin.
std::vector<std::filesystem::path> webFolders(const std::filesystem::path& configDir,
                                              const std::filesystem::path& programDir,
                                              const std::filesystem::path& sourceWebDir);

enum class FileLookup {
  Found,
  Refused,  // the path leaves the folder, or names no plain file
  Missing,
};

struct ServedFile {
  FileLookup result = FileLookup::Missing;
  std::filesystem::path path;  // the file, resolved, when found
};

// The file a request path names, relative to the web folders. Percent escapes are decoded
// first; a path with a "." or ".." part, an absolute path, a drive letter, a backslash or a
// zero byte is refused, and so is a file that a symbolic link puts outside its folder.
ServedFile findServedFile(const std::vector<std::filesystem::path>& folders,
                          std::string_view requestPath);

// The whole file; std::runtime_error naming it when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);
// The template from the first web folder that has it; std::runtime_error when none does.
std::string readTemplate(const std::vector<std::filesystem::path>& folders, std::string_view name);

}  // namespace qd
