// `quadrelle optimal [--data-dir DIR] [--json] CUBE...` and `quadrelle optimal -` (one cube per
// line on stdin). Each cube is solved by an OptimalSearch on a headless main loop, with the
// search log of the cube list streamed to stderr as its lines come.
#include "cli/OptimalCommand.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CenterTableLoading.h"
#include "cli/CommonOptions.h"
#include "cli/IniOptions.h"
#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/SolveCommand.h"
#include "cli/StrongTableLoading.h"
#include "cli/TableLoading.h"
#include "control/OptimalProgress.h"
#include "cube/ManeuverText.h"
#include "cube/Notation.h"
#include "list/ListEntry.h"
#include "search/OptimalEngine.h"
#include "search/PolledWorker.h"
#include "search/ProgressPayload.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"
#include "tables/StandardTables.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle optimal";
// How often the command looks at Ctrl-C while a search runs.
constexpr std::chrono::milliseconds kPollInterval{100};

double nowDays() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

class OptimalSolver {
 public:
  // The searches read `options`, which must outlive the solver.
  OptimalSolver(CommandContext& ctx, const Options& options, int threads)
      : ctx_(ctx),
        json_(ctx.args.has("json")),
        wca_(wcaNotationFrom(ctx.args)),
        options_(options),
        threads_(threads) {}

  bool interrupted() const { return interrupted_; }

  // Solves one CUBE and prints its line; false for bad input or a stopped search (reported on
  // stderr).
  bool solveOne(int number, std::string_view text) {
    CubeInput input = readCubeOperand(ctx_.args, text);
    if (!input.cube) {
      reportBadCube(ctx_, kWho, number, text, input.fault);
      return false;
    }
    ensureTablesLoaded(ctx_, kWho);
    if (options_.useStrongTables) ensureStrongTableLoaded(ctx_, kWho, -1);
    if (options_.useBigTables) ensureBigTableLoaded(ctx_, kWho, false);
    if (input.cube->centerTwistMode) ensureCenterTablesLoaded(ctx_, kWho);
    ListEntry entry(*input.cube);
    const FaceletCube cube = entry;
    const auto start = std::chrono::steady_clock::now();
    entry.startTime = nowDays();
    entry.stoppedTotal = 0;
    entry.optimalSavedFacelets = entry.facelets;
    OptimalRequest request;
    request.threads = threads_;
    request.useBigTables = options_.useBigTables;
    request.useStrongTables = options_.useStrongTables;
    request.centerTwists = entry.centerTwistMode != 0;
    size_t printed = 0;  // characters of the search log already on stderr
    // On the solver's worker: the log the window keeps, printed as it grows.
    request.onProgress = [&](const OptimalProgress& p) {
      OptimalThreadView view;
      view.startDistances = p.startDistances;
      view.nodesAtDepth = p.nodes;
      applyOptimalProgress(entry, static_cast<int>(p.payload.encode()), view, nowDays());
      // The log separates its lines by carriage returns; a terminal wants line feeds.
      for (size_t i = printed; i < entry.searchLog.size(); ++i) {
        const char c = entry.searchLog[i];
        if (c == '\r') {
          if (i > 0) ctx_.err << '\n';
        } else {
          ctx_.err << c;
        }
      }
      printed = entry.searchLog.size();
      ctx_.err.flush();
    };
    bool stopRequested = false;
    const OptimalResult result = solver_.solve(entry, request, [&] {
      if (InterruptScope::seen()) stopRequested = true;
      return !stopRequested;
    });
    if (printed > 0) ctx_.err << '\n';
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t nodes = result.nodes;
    if (result.solved) {
      // As the window's search stores its solution: marked optimal.
      std::string text = result.maneuver;
      if (result.length < entry.optimalLength) entry.optimalLength = result.length;
      if (result.length <= entry.optimalLength) text.insert(text.size() - 1, "*");
      entry.optimalManeuver = text;
    }

    if (!result.solved) {
      interrupted_ = stopRequested;
      const std::string why = stopRequested
                                  ? "stopped by Ctrl-C while searching " +
                                        std::to_string(result.depthReached) +
                                        "-move sequences; no solution of fewer moves exists"
                                  : "no solution of at most 31 moves";
      ctx_.err << kWho << ": cube " << number << ": " << why << '\n';
      if (json_) {
        Json record = errorRecord(text, why);
        record["depth"] = result.depthReached;
        writeJsonLine(ctx_.out, record);
      }
      ctx_.out.flush();
      return false;
    }
    checkSolution(cube, entry.optimalManeuver);
    if (json_) {
      Json record = solutionRecord(
          text, entry.optimalManeuver,
          wca_ ? wcaManeuverText(entry.optimalManeuver) : trimmed(movePart(entry.optimalManeuver)),
          entry.optimalLength, true, seconds);
      record["nodes"] = nodes;
      writeJsonLine(ctx_.out, record);
    } else {
      ctx_.out << printedManeuver(entry.optimalManeuver, wca_) << '\n';
    }
    ctx_.out.flush();
    return true;
  }

 private:
  CommandContext& ctx_;
  const bool json_;
  const bool wca_;
  const Options& options_;
  const int threads_;
  // One solver object, on a worker of its own, for every cube of the command.
  PolledWorker<OptimalEngine> solver_;
  bool interrupted_ = false;
};

}  // namespace

int runOptimal(CommandContext& ctx, std::istream& in) {
  const std::vector<std::string>& operands = ctx.args.operands();
  const bool fromStdin = operands.size() == 1 && operands[0] == "-";
  for (const std::string& op : operands) {
    if (op == "-" && !fromStdin) throw UsageError("'-' (read stdin) must be the only operand");
  }
  InterruptScope interrupt;
  // The data folder's cube.ini, read as every command reads it: of its keys only the threads
  // per optimal search matter here, but a file that cannot be read is reported the same way
  // everywhere.
  Options options = optionsFrom(ctx, kWho);
  options.useBigTables = ctx.args.has("huge");
  options.useStrongTables = ctx.args.has("strong");
  // Checked before anything is solved: a bad number is a usage error even for a bad cube.
  const int threads = optimalThreadsFrom(ctx.args, "threads", options, false);
  OptimalSolver solver(ctx, options, threads);
  bool bad = false;
  int number = 0;
  const auto one = [&](std::string_view text) {
    bad = !solver.solveOne(++number, text) || bad;
    return !solver.interrupted();
  };
  if (fromStdin) {
    std::string line;
    while (std::getline(in, line)) {
      if (trimmed(line).empty()) continue;
      if (!one(line)) break;
    }
  } else {
    for (const std::string& op : operands) {
      if (!one(op)) break;
    }
  }
  if (solver.interrupted()) return ExitFailure;
  return bad ? ExitUsage : ExitOk;
}

Command optimalCommand() {
  Command c;
  c.name = "optimal";
  c.summary = "Solve cubes optimally (fewest face turns)";
  c.operands =
      "CUBE... | -\n"
      "  CUBE as for `quadrelle solve`: a maneuver (the cube it generates), a 54-letter\n"
      "  facelet string or a 48-letter facelet line of the maneuver files; '-' reads one cube\n"
      "  per line from stdin. Prints one optimal maneuver per cube, marked \"*\" as optimal;\n"
      "  the search log goes to stderr. Ctrl-C stops the search and reports the length\n"
      "  reached (exit code 1); a bad cube is reported, the others are still solved (exit\n"
      "  code 2). Random cubes (17-18 moves) can take many minutes each";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.readsManeuvers = true;
  c.options = {centerTwistsOption(), dataDirOption(),  createDataDirOption(),
               jsonOption(),         notationOption(), optimalThreadsOption("threads", 't'),
               hugeOption(),         strongOption()};
  c.run = [](CommandContext& ctx) { return runOptimal(ctx, std::cin); };
  return c;
}

}  // namespace qd::cli
