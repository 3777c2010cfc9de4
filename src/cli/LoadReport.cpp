#include "cli/LoadReport.h"

#include <ostream>

namespace qd::cli {

void reportNoCubeLines(CommandContext& ctx, std::string_view who, const std::filesystem::path& file,
                       const LoadResult& loaded) {
  if (!loaded.noCubeLines.empty())
    ctx.err << who << ": " << file.string() << ": " << noCubeReport(loaded.noCubeLines) << '\n';
  if (!loaded.otherAsTypedLines.empty())
    ctx.err << who << ": " << file.string() << ": " << otherAsTypedReport(loaded.otherAsTypedLines)
            << '\n';
}

}  // namespace qd::cli
