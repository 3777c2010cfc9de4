#include "drivers/TwoPhaseSolver.h"

#include <chrono>

#include "drivers/TripSearch.h"
#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"

namespace qd {

TwoPhaseSolver::TwoPhaseSolver(HeadlessMainLoop& loop, const Options& options)
    : loop_(loop), options_(options) {}

TwoPhaseOutcome TwoPhaseSolver::solve(ListEntry& entry) {
  return solve(entry, options_.twoPhaseMode());
}

TwoPhaseOutcome TwoPhaseSolver::solve(ListEntry& entry, TwoPhaseMode mode) {
  return solve(entry, mode, nullptr);
}

TwoPhaseOutcome TwoPhaseSolver::solve(ListEntry& entry, TwoPhaseMode mode,
                                      const std::function<bool()>& stopWanted) {
  const auto start = std::chrono::steady_clock::now();
  TwoPhaseOutcome outcome;
  // As the cube list does when it adds an entry with a search.
  entry.savedFacelets = entry.facelets;
  entry.running = true;
  TripleSearch search(entry, loop_, options_, mode);
  const auto handler = loop_.addMessageHandler([&](int msg, intptr_t, intptr_t lParam) {
    if (msg == MsgNextPass && lParam == reinterpret_cast<intptr_t>(&search)) {
      if (outcome.stopped) {
        // The stop came between two passes: the next one is not started.
        entry.running = false;
        return;
      }
      ++outcome.passes;
      search.StartPass();
    }
  });
  try {
    ++outcome.passes;
    search.StartPass();
    loop_.runUntil([&] {
      // A stopped pass ends the solve: the next-pass message is only posted after a solution.
      if (stopWanted && !outcome.stopped && entry.running && stopWanted()) {
        outcome.stopped = true;
        search.StopThreads();
      }
      return !entry.running;
    });
  } catch (...) {
    loop_.removeMessageHandler(handler);
    entry.running = false;
    throw;
  }
  loop_.removeMessageHandler(handler);
  if (search.failure) std::rethrow_exception(search.failure);
  outcome.maneuver = entry.solverManeuver;
  outcome.length = entry.twoPhaseLength;
  outcome.bound = search.bound;
  outcome.stopAtMissed = search.stopAtMissed && !outcome.stopped;
  // A stop that came too late to matter leaves a complete solve.
  if (outcome.stopped && outcome.length <= options_.stopAt.load()) outcome.stopped = false;
  outcome.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

}  // namespace qd
