#include "search/TwoPhaseSolver.h"

#include <chrono>

#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"
#include "search/TripSearch.h"

namespace qd {

TwoPhaseSolver::TwoPhaseSolver(HeadlessMainLoop& loop) : loop_(loop) {}

TwoPhaseOutcome TwoPhaseSolver::solve(ListEntry& entry) {
  return solve(entry, currentTwoPhaseMode());
}

TwoPhaseOutcome TwoPhaseSolver::solve(ListEntry& entry, TwoPhaseMode mode) {
  const auto start = std::chrono::steady_clock::now();
  TwoPhaseOutcome outcome;
  // As the cube list does when it adds an entry with a search.
  entry.savedFacelets = entry.facelets;
  entry.running = true;
  TripleSearch search(entry, loop_, mode);
  const auto handler = loop_.addMessageHandler([&](int msg, intptr_t, intptr_t lParam) {
    if (msg == MsgNextPass && lParam == reinterpret_cast<intptr_t>(&search)) {
      ++outcome.passes;
      search.StartPass();
    }
  });
  try {
    ++outcome.passes;
    search.StartPass();
    loop_.runUntil([&] { return !entry.running; });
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
  outcome.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

}  // namespace qd
