// The table step of the commands that search: create or load the standard tables from the
// data directory of --data-dir, with a progress bar on stderr.
#pragma once

#include <string_view>

#include "cli/Command.h"

namespace qd::cli {

// Runs the table sequence even when the tables are already in memory. Notices (a damaged file
// set aside, ...) go to ctx.err prefixed by who, after the progress bar has ended. Throws
// TableError, with the progress bar ended, when a table cannot be made.
// The incomplete-cube tables are made only with withIncomplete.
void loadTablesWithProgress(CommandContext& ctx, std::string_view who, bool withIncomplete = true);

// The same, unless the tables are already loaded; the incomplete-cube tables only when asked for.
void ensureTablesLoaded(CommandContext& ctx, std::string_view who, bool withIncomplete = false);

}  // namespace qd::cli
