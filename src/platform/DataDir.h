// Where the table files and cube.ini live. By default beside the program; an installed program
// whose folder is read-only keeps tables in the XDG cache (they can always be rebuilt) and
// cube.ini in the XDG config directory.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace qd {

class DataDirError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder of the running program (/proc/self/exe).
std::filesystem::path programDirectory();

// True for a program installed into PREFIX/bin beside PREFIX/share/quadrelle. Such a program never
// writes into its own folder, even when it could (run by root, or unpacked into a private tree):
// 65 MB of tables do not belong in /usr/bin.
bool isInstalledProgram(const std::filesystem::path& programDir);

// The first of: cliDir (--data-dir), $QUADRELLE_DATA_DIR, the program's folder when writable and
// not an installed one, $XDG_CACHE_HOME/quadrelle (default ~/.cache/quadrelle). The result is
// absolute and exists (created when missing); DataDirError when that cannot be.
std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& cliDir = {});
// The same for cube.ini, with $XDG_CONFIG_HOME/quadrelle (default ~/.config/quadrelle) last.
std::filesystem::path resolveConfigDir(const std::optional<std::filesystem::path>& cliDir = {});

// The folder resolveConfigDir would choose, found the same way but never created: for readers
// of cube.ini that must leave the disk as it is. DataDirError when there is none to be had.
std::filesystem::path locateConfigDir(const std::optional<std::filesystem::path>& cliDir = {});

// As above with the program's folder given, for callers (and tests) that know better.
std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& cliDir,
                                     const std::filesystem::path& programDir);
std::filesystem::path resolveConfigDir(const std::optional<std::filesystem::path>& cliDir,
                                       const std::filesystem::path& programDir);
std::filesystem::path locateConfigDir(const std::optional<std::filesystem::path>& cliDir,
                                      const std::filesystem::path& programDir);

}  // namespace qd
