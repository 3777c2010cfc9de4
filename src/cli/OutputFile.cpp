/*
 * Maps the output name "-" to standard output and reports a failed write there as a FileError.
 */
#include "cli/OutputFile.h"

#include "platform/AtomicFile.h"

namespace qd::cli {

bool isStdoutName(const std::filesystem::path& out) { return out == "-"; }

std::string outputName(const std::filesystem::path& out) {
  return isStdoutName(out) ? "standard output" : out.string();
}

void writeToStdout(CommandContext& ctx, std::string_view text) {
  ctx.out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The flush makes a buffered write fail before the check below.
  ctx.out.flush();
  if (!ctx.out) throw FileError("Cannot write to standard output");
}

}  // namespace qd::cli
