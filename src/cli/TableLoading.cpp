#include "cli/TableLoading.h"

#include <string>

#include "cli/CommonOptions.h"
#include "cli/TerminalProgress.h"
#include "tables/IncompTables.h"
#include "tables/StandardTables.h"

namespace qd::cli {

void loadTablesWithProgress(CommandContext& ctx, std::string_view who, bool withIncomplete) {
  TerminalProgress progress(ctx.err, TerminalProgress::stderrIsTerminal());
  TableContext tables{dataDirFrom(ctx.args), progress};
  tables.incompleteTables = withIncomplete;
  tables.notice = [&](const std::string& text) {
    progress.finish();
    ctx.err << who << ": " << text << '\n';
  };
  try {
    loadStandardTables(tables);
  } catch (...) {
    progress.finish();
    throw;
  }
  progress.finish();
}

void ensureTablesLoaded(CommandContext& ctx, std::string_view who, bool withIncomplete) {
  if (!standardTablesReady()) {
    loadTablesWithProgress(ctx, who, withIncomplete);
  } else if (withIncomplete) {
    buildIncompleteTables();  // returns at once when they exist
  }
}

}  // namespace qd::cli
