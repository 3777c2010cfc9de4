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

// Loads the huge optimal-solver table (and flipConj) with a progress bar, after the standard
// tables. With create, a missing "bigPF.prun" is created without asking (the caller's flag is
// the consent); without, a missing file is a TableError naming `quadrelle tables --huge`.
// Throws TableError when the table is not in memory afterwards.
void ensureBigTableLoaded(CommandContext& ctx, std::string_view who, bool create);

}  // namespace qd::cli
