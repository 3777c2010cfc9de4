// What the first argument of `quadrelle ARG` means. Commands come first, so `quadrelle solve`
// solves whatever files the current folder holds; an argument that starts with "-" is an
// option; otherwise a lone argument that names an existing file is a maneuver file for the
// window (how a file manager opens a file with the desktop entry's "quadrelle %f"). Anything
// else stays an unknown command for the command line to refuse. A maneuver file that shares
// its name with a command opens as ./NAME.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandRegistry.h"

namespace qd {

inline std::optional<std::filesystem::path> maneuverFileToOpen(
    const std::vector<std::string>& args, const cli::CommandRegistry& commands) {
  if (args.size() != 1) return std::nullopt;
  const std::string& arg = args.front();
  if (arg.empty() || arg.front() == '-' || commands.find(arg)) return std::nullopt;
  std::error_code ec;
  // A folder or a missing name is no maneuver file: the command line reports it.
  if (!std::filesystem::is_regular_file(arg, ec)) return std::nullopt;
  return std::filesystem::path(arg);
}

}  // namespace qd
