// `quadrelle scramble [-n N]`: random-state scrambles as competitions use them: a cube drawn
// uniformly from every position, and the maneuver of at most 20 moves that makes it.
#include <iostream>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/TableLoading.h"
#include "cube/FaceCube.h"
#include "cube/ManeuverText.h"
#include "cube/RandomCube.h"
#include "cube/RandomSource.h"
#include "drivers/TwoPhaseSolver.h"
#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"
#include "search/SolutionCheck.h"
#include "settings/Options.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle scramble";
// The competition rules' bound: every position has a maneuver this short.
constexpr int kScrambleMoves = 20;

int runScramble(CommandContext& ctx) {
  const int count = ctx.args.intValue("count", 1, 1, 100000);
  const std::optional<std::string> seedText = ctx.args.value("seed");
  RandomSource random;
  if (seedText) random.seed(static_cast<uint64_t>(ctx.args.intValue("seed", 0, 0, 2147483647)));

  ensureTablesLoaded(ctx, kWho);
  Options options;
  options.stopAt = kScrambleMoves;
  HeadlessMainLoop loop;
  TwoPhaseSolver solver(loop, options);
  for (int i = 0; i < count && ctx.out; ++i) {
    FaceletCube cube;
    makeRandomCube(cube, random);
    cube.centerTwists = {};  // the centre twists of a random cube count for nothing here
    ListEntry entry(cube);
    const TwoPhaseOutcome r = solver.solve(entry);
    if (r.maneuver.empty() || r.length > kScrambleMoves)
      throw std::runtime_error("the search found no solution of at most 20 moves");
    checkSolution(cube, r.maneuver);
    // The scramble makes the cube: the solution undone.
    ctx.out << wcaManeuverText(invertManeuverText(movePart(r.maneuver))) << '\n';
    ctx.out.flush();
  }
  return ExitOk;
}

}  // namespace

Command scrambleCommand() {
  Command c;
  c.name = "scramble";
  c.summary = "Print random-state scrambles: at most 20 moves each, in WCA notation";
  c.options = {
      {"count", 'n', "N", "Number of scrambles (default 1)"},
      {"seed", 0, "S",
       "Draw the cubes from this seed (0 to 2147483647), for the same scrambles "
       "every run"},
      dataDirOption(),
      createDataDirOption(),
  };
  c.run = runScramble;
  return c;
}

}  // namespace qd::cli
