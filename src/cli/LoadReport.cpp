#include "cli/LoadReport.h"

#include <ostream>

namespace qd::cli {

void reportNoCubeLines(CommandContext& ctx, std::string_view who, const std::filesystem::path& file,
                       const LoadResult& loaded) {
  if (loaded.noCubeLines.empty()) return;
  ctx.err << who << ": " << file.string() << ": " << noCubeReport(loaded.noCubeLines) << '\n';
}

}  // namespace qd::cli
