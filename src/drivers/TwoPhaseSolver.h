// Runs a complete two-phase solve of one cube on a headless main loop: the passes of a
// TripleSearch one after another, each next pass started when its MsgNextPass arrives, until
// the solve is over. For the command line, the benchmarks and the tests.
#pragma once

#include <functional>
#include <string>

#include "settings/Options.h"

namespace qd {

class ListEntry;
class HeadlessMainLoop;

struct TwoPhaseOutcome {
  std::string maneuver;  // the entry's solving maneuver, e.g. "R U' F2  (3f)"
  int length = 31;       // its length; 31 when none was found
  int passes = 0;        // passes run
  int bound = 30;        // the search's bound at the end; -1: no shorter solution exists
  double milliseconds = 0;
  bool stopped = false;  // a stop request ended the solve before it reached stopAt
  // The solve ended by itself without reaching stopAt (TripleSearch::stopAtMissed): nothing
  // shorter was left, or the centre-twisted cube's solution was longer than stopAt + 2.
  bool stopAtMissed = false;
};

class TwoPhaseSolver {
 public:
  // The loop must belong to the calling thread. The solves read `options`, which must outlive
  // the solver.
  TwoPhaseSolver(HeadlessMainLoop& loop, const Options& options);

  // Solves `entry` with the options (stopAt, "Use Triple Search", "Free Threads immediately")
  // and stores the result in it as the cube list would: solverManeuver and
  // twoPhaseLength. The entry must be a complete, valid cube: check it first. Rethrows what
  // escaped a search thread.
  TwoPhaseOutcome solve(ListEntry& entry);
  // The same in the given mode; TwoPhaseMode::kFast is the fastest way to a short solution.
  // In the fast mode one pass runs the whole solve (passes is 1).
  TwoPhaseOutcome solve(ListEntry& entry, TwoPhaseMode mode);
  // The same, asking `stopWanted` every few milliseconds while the solve runs: once it says
  // yes the search is stopped, and the entry keeps the best solution found until then.
  TwoPhaseOutcome solve(ListEntry& entry, TwoPhaseMode mode,
                        const std::function<bool()>& stopWanted);

 private:
  HeadlessMainLoop& loop_;
  const Options& options_;
};

}  // namespace qd
