// Where the user help (the HTML pages whose start page is index.html) is found, wherever the
// program runs from: beside it, in the source tree it was built from, or in an installed
// prefix's share folder.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace qd {

inline constexpr char kHelpIndexName[] = "index.html";

// The folders tried, in order: programDir/doc, PREFIX/share/doc/quadrelle and
// PREFIX/share/quadrelle/doc for a program in PREFIX/bin, sourceDocDir (when not empty), and the
// doc folder of a source tree whose build folder holds the program. An installed program thus
// opens its installed help even while the tree it was built from is still on the disk.
std::vector<std::filesystem::path> helpFolders(const std::filesystem::path& programDir,
                                               const std::filesystem::path& sourceDocDir);

// index.html in the first of those folders that has it; none when no folder does.
std::optional<std::filesystem::path> findHelpIndex(const std::filesystem::path& programDir,
                                                   const std::filesystem::path& sourceDocDir);

}  // namespace qd
