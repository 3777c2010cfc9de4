#include "cli/TableLoading.h"

#include <string>

#include "cli/CommonOptions.h"
#include "cli/TerminalProgress.h"
#include "tables/StandardTables.h"

namespace qd::cli {

void loadTablesWithProgress(CommandContext& ctx, std::string_view who) {
  TerminalProgress progress(ctx.err, TerminalProgress::stderrIsTerminal());
  TableContext tables{dataDirFrom(ctx.args), progress};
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

void ensureTablesLoaded(CommandContext& ctx, std::string_view who) {
  if (!standardTablesReady()) loadTablesWithProgress(ctx, who);
}

}  // namespace qd::cli
