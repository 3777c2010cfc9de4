// The options a command runs with: those of the cube.ini the window would use with the same
// data folder, so that a command solves and draws as the window does.
#pragma once

#include <string_view>

#include "cli/Command.h"
#include "settings/Options.h"

namespace qd::cli {

// The colour scheme and the two-phase options (stopAt, TripleSearch, autoTime) of the cube.ini
// in the folder of --data-dir, $QUADRELLE_DATA_DIR, the program's folder or the settings folder,
// as the window finds it. The file is only read, and no folder is made for it. A missing file
// gives the defaults; so does one that cannot be read, or no folder to look in, after a note on
// stderr from `who`. The caller applies its explicit options on top.
Options optionsFrom(CommandContext& ctx, std::string_view who);

}  // namespace qd::cli
