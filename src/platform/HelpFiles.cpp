/*
 * Lists candidate help folders from the program's location and returns the first start page found,
 * so list order decides between several copies.
 */
#include "platform/HelpFiles.h"

#include <system_error>

namespace qd {

std::vector<std::filesystem::path> helpFolders(const std::filesystem::path& programDir,
                                               const std::filesystem::path& sourceDocDir) {
  // With programDir /opt/q/bin this is /opt/q; a trailing slash would make it /opt/q/bin.
  const std::filesystem::path prefix = programDir.parent_path();
  std::vector<std::filesystem::path> folders{programDir / "doc",
                                             prefix / "share" / "doc" / "quadrelle",
                                             prefix / "share" / "quadrelle" / "doc"};
  if (!sourceDocDir.empty()) folders.push_back(sourceDocDir);
  folders.push_back(prefix / "doc");
  return folders;
}

std::optional<std::filesystem::path> findHelpIndex(const std::filesystem::path& programDir,
                                                   const std::filesystem::path& sourceDocDir) {
  for (const std::filesystem::path& dir : helpFolders(programDir, sourceDocDir)) {
    // Given an error code, the check reports a missing folder as false instead of throwing, so the
    // search goes on.
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / kHelpIndexName, ec)) return dir / kHelpIndexName;
  }
  return std::nullopt;
}

}  // namespace qd
