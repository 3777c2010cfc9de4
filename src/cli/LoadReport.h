// What the commands that read maneuver files say on stderr about the file they read.
#pragma once

#include <filesystem>
#include <string_view>

#include "cli/Command.h"
#include "list/ManeuverFiles.h"

namespace qd::cli {

// "WHO: FILE: 3 lines held no cube and were read as the solved cube: lines 4, 9, 12", and the
// lines that typed text would read as other cubes ("[R, U]", "r U R'"); nothing when every
// line held the cube it says.
void reportNoCubeLines(CommandContext& ctx, std::string_view who, const std::filesystem::path& file,
                       const LoadResult& loaded);

}  // namespace qd::cli
