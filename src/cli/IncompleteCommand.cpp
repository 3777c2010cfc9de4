// `quadrelle incomplete [--exclude FACES] [--rotations] [--max-depth N] [--limit N]
// [--threads N] CUBE`: every shortest maneuver that brings the defined part of a partly defined
// cube home, shortest first, one line each as the incomplete-cube window shows them.
#include <iostream>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/Interrupt.h"
#include "cli/TableLoading.h"
#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "incomplete/IncompInput.h"
#include "incomplete/IncompLines.h"
#include "search/IncompSearch.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle incomplete";

IncompOptions optionsFrom(const ParsedArgs& args) {
  IncompOptions o;
  for (const std::string& faces : args.values("exclude")) {
    for (const char c : faces) {
      if (c == ',' || c == ' ') continue;
      const int f = faceOfLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      if (f < 0)
        throw UsageError("--exclude takes face letters F, D, L and B, not '" + std::string(1, c) +
                         "'");
      if (f == U || f == R)
        throw UsageError("--exclude: the faces U and R cannot be excluded, only F, D, L and B");
      o.outputExcluded[f] = true;
      o.anyFaceExcluded = true;
    }
  }
  o.initialRotation = args.has("rotations");
  for (int f = 0; f < 6; ++f) o.searchExcluded[f] = o.outputExcluded[f] && !o.initialRotation;
  return o;
}

int runIncomplete(CommandContext& ctx) {
  const IncompOptions options = optionsFrom(ctx.args);
  const int maxDepth = ctx.args.intValue("max-depth", kMaxIncompleteMoves, 1, kMaxIncompleteMoves);
  const long limit = ctx.args.intValue("limit", 0, 1, 1000000000);
  const IncompleteInput input = readIncompleteCube(ctx.args.operands()[0]);
  if (!input.cube) throw UsageError("not an incomplete cube: " + input.fault);
  ensureTablesLoaded(ctx, kWho, /*withIncomplete=*/true);

  const CubiCube cube(*input.cube);
  IncompleteSearcher searcher(cube);
  searcher.options = options;
  searcher.threads = threadsFrom(ctx.args);
  ctx.err << accelModeText(searcher.accelMode()) << '\n';
  ctx.err.flush();

  InterruptScope interrupt;
  long printed = 0;
  bool limitReached = false;
  IncompReports reports;
  reports.solution = [&](const IncompSolution& moves, bool first) {
    for (const std::string& line : solutionLines(moves, first, options)) {
      if (limitReached) return;
      ctx.out << line << '\n';
      if (limit > 0 && ++printed >= limit) limitReached = true;
    }
    ctx.out.flush();
  };
  reports.progress = [&](const std::string& line) {
    ctx.err << line << '\n';
    ctx.err.flush();
  };
  std::string capMessage;
  reports.ended = [&](const std::string& why) { capMessage = why; };
  const std::function<bool()> stop = [&] { return limitReached || InterruptScope::seen(); };
  const auto end = searcher.run(stop, reports, maxDepth);
  if (end == IncompleteSearcher::End::LengthCap) {
    ctx.err << kWho << ": " << capMessage << '\n';
    return ExitFailure;
  }
  if (end == IncompleteSearcher::End::Stopped && !limitReached) ctx.err << kWho << ": stopped\n";
  return ExitOk;
}

}  // namespace

Command incompleteCommand() {
  Command c;
  c.name = "incomplete";
  c.summary = "List every shortest maneuver that solves the defined part of a cube";
  c.operands = std::string("CUBE\n") + std::string(incompleteNotationHelp()) +
               "\n  Prints one line per maneuver, shortest first, each with its length; \"f*\"\n"
               "  marks the shortest length. The accelerator line and \"Searching depth n\"\n"
               "  go to stderr. Runs until --max-depth or --limit is reached or Ctrl-C\n"
               "  (exit code 0); a text that cannot be a cube is refused (exit code 2).";
  c.minOperands = 1;
  c.maxOperands = 1;
  c.options = {
      {"exclude", 0, "FACES",
       "faces the maneuvers must not turn, from F, D, L and B (e.g. --exclude FB)"},
      {"rotations", 0, "",
       "with --exclude: search every face and print each maneuver rewritten for every "
       "whole-cube rotation that avoids the excluded faces (\"//prefix C_..\")"},
      {"max-depth", 0, "N", "stop after the maneuvers of N moves (1..31; default 31)"},
      {"limit", 0, "N", "stop after N lines"},
      threadsOption(),
      dataDirOption(),
  };
  c.run = runIncomplete;
  return c;
}

}  // namespace qd::cli
