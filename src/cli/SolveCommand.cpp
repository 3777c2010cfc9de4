// `quadrelle solve [--stop-at N] [--classic | --triple] [--data-dir DIR] [--json] CUBE...` and
// `quadrelle solve -` (one cube per line on stdin).
#include "cli/SolveCommand.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CenterTableLoading.h"
#include "cli/CommonOptions.h"
#include "cli/IniOptions.h"
#include "cli/Json.h"
#include "cli/TableLoading.h"
#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "cube/MessageQuote.h"
#include "cube/Notation.h"
#include "list/ListEntry.h"
#include "search/SolutionCheck.h"
#include "search/TwoPhaseEngine.h"
#include "tables/StandardTables.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle solve";

// One line of input; CR, LF and CR LF all end a line, so the lines of a file with CR-only
// line ends are not run together into one cube.
bool readLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') return true;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return true;
    }
    line += static_cast<char>(c);
  }
  return !line.empty();
}

class Solver {
 public:
  // The solves read `options`, which must outlive the solver.
  Solver(CommandContext& ctx, const Options& options)
      : ctx_(ctx), json_(ctx.args.has("json")), options_(options) {}

  // Solves one CUBE and prints its line; false for bad input (reported on stderr).
  bool solveOne(int number, std::string_view text) {
    CubeInput input = readCubeOperand(ctx_.args, text);
    if (!input.cube) {
      reportBadCube(ctx_, kWho, number, text, input.fault);
      return false;
    }
    loadTables();
    if (input.cube->centerTwistMode) ensureCenterTablesLoaded(ctx_, kWho);
    const FaceletCube cube = *input.cube;
    ListEntry entry(*input.cube);
    TwoPhaseRequest request;
    request.stopAt = options_.stopAt.load();
    request.mode = solveModeOf(options_.twoPhaseMode());
    request.centerTwists = entry.centerTwistMode != 0;
    request.restartEachPass = options_.freeThreadsImmediately;
    const TwoPhaseResult r = solver_->solve(entry, request);
    if (r.maneuver.empty()) throw std::runtime_error("the search found no solution");
    checkSolution(cube, r.maneuver);
    if (json_) {
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.3f", r.milliseconds);
      ctx_.out << "{\"input\":" << jsonString(trimmed(text))
               << ",\"maneuver\":" << jsonString(r.maneuver) << ",\"length\":" << r.length
               << ",\"passes\":" << r.passes << ",\"milliseconds\":" << ms << "}\n";
    } else {
      ctx_.out << r.maneuver << '\n';
    }
    ctx_.out.flush();
    return true;
  }

 private:
  void loadTables() {
    if (solver_) return;
    ensureTablesLoaded(ctx_, kWho);
    solver_ = std::make_unique<TwoPhaseEngine>();
  }

  CommandContext& ctx_;
  const bool json_;
  const Options& options_;
  // One solver object for every cube of the command.
  std::unique_ptr<TwoPhaseEngine> solver_;
};

}  // namespace

void reportBadCube(CommandContext& ctx, std::string_view who, int number, std::string_view text,
                   const std::string& fault) {
  ctx.err << who << ": cube " << number << " \"" << messageQuote(trimmed(text)) << "\": " << fault
          << '\n';
  if (ctx.args.has("json"))
    ctx.out << "{\"input\":" << jsonString(trimmed(text)) << ",\"error\":" << jsonString(fault)
            << "}\n";
}

int runSolve(CommandContext& ctx, std::istream& in) {
  // The two-phase options of the data folder's cube.ini, as the window has them; the command
  // line's win (the search mode always comes from it).
  Options options = optionsFrom(ctx, kWho);
  options.stopAt = ctx.args.intValue("stop-at", options.stopAt.load(), 1, 30);
  setSearchModeFrom(ctx.args, options);
  const std::vector<std::string>& operands = ctx.args.operands();
  const bool fromStdin = operands.size() == 1 && operands[0] == "-";
  for (const std::string& op : operands) {
    if (op == "-" && !fromStdin) throw UsageError("'-' (read stdin) must be the only operand");
  }

  Solver solver(ctx, options);
  bool bad = false;
  int number = 0;
  if (fromStdin) {
    std::string line;
    while (readLine(in, line)) {
      if (trimmed(line).empty()) continue;
      bad = !solver.solveOne(++number, line) || bad;
    }
  } else {
    for (const std::string& op : operands) bad = !solver.solveOne(++number, op) || bad;
  }
  return bad ? ExitUsage : ExitOk;
}

Command solveCommand() {
  Command c;
  c.name = "solve";
  c.summary = "Solve cubes with the two-phase algorithm";
  c.operands =
      "CUBE... | -\n"
      "  CUBE is a maneuver (the cube it generates, e.g. \"R U' F2\"), a 54-letter facelet\n"
      "  string in the order U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9 (each letter names the\n"
      "  face whose centre has that colour), or a 48-letter facelet line of the maneuver\n"
      "  files. '-' reads one cube per line from stdin. Prints one solving maneuver per\n"
      "  cube; a bad cube is reported on stderr, the others are still solved (exit code 2)";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.options = {
      {"stop-at", 0, "N",
       "Stop at the first solution of at most N moves (default: stopAt of the data folder's "
       "cube.ini, else 20; below 18 a solve can take very long)"},
      classicOption(),
      tripleOption(),
      centerTwistsOption(),
      dataDirOption(),
      jsonOption(),
  };
  c.run = [](CommandContext& ctx) { return runSolve(ctx, std::cin); };
  return c;
}

}  // namespace qd::cli
