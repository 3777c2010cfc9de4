#include "webserver/RequestSolve.h"

#include <chrono>

#include "cube/FaceCube.h"
#include "cube/ManeuverText.h"
#include "drivers/OptSearch.h"
#include "drivers/TwoPhaseSolver.h"
#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"
#include "search/ProgressPayload.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"
#include "settings/Options.h"
#include "tables/HugeTables.h"

namespace qd {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Clock::time_point deadlineAfter(Clock::time_point start, double seconds) {
  return start +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

CubeInput readRequestedCube(std::string_view text) { return readCubeInput(text); }

RequestSolution solveRequestFast(const FaceletCube& cube, int stopAt, double timeLimit,
                                 const std::function<bool()>& stopWanted) {
  const auto start = Clock::now();
  RequestSolution s;
  // The search answers the solved cube with a move and its inverse; nothing is to be done.
  if (FaceletCube(cube).facelets == FaceletCube().facelets) {
    s.outcome = RequestSolution::Outcome::Solved;
    return s;
  }
  const auto deadline = deadlineAfter(start, timeLimit);
  Options options;
  options.stopAt = stopAt;
  ListEntry entry(cube);
  HeadlessMainLoop loop;
  TwoPhaseSolver solver(loop, options);
  bool asked = false;
  const TwoPhaseOutcome o = solver.solve(entry, TwoPhaseMode::kFast, [&] {
    if (stopWanted && stopWanted()) asked = true;
    return asked || Clock::now() >= deadline;
  });
  s.seconds = secondsSince(start);
  if (o.length > IDA::kMaxLength || o.maneuver.empty()) {
    s.outcome = asked ? RequestSolution::Outcome::Stopped : RequestSolution::Outcome::TimedOut;
    return s;
  }
  checkSolution(cube, o.maneuver);
  s.outcome = asked ? RequestSolution::Outcome::Stopped : RequestSolution::Outcome::Solved;
  s.listText = o.maneuver;
  s.maneuver = std::string(trimmed(movePart(o.maneuver)));
  s.length = o.length;
  return s;
}

RequestSolution solveRequestOptimal(const FaceletCube& cube, double timeLimit,
                                    const std::function<bool()>& stopWanted,
                                    const std::function<void(int depth)>& onDepth) {
  const auto start = Clock::now();
  RequestSolution s;
  if (FaceletCube(cube).facelets == FaceletCube().facelets) {
    s.outcome = RequestSolution::Outcome::Solved;
    s.optimal = true;
    return s;
  }
  const auto deadline = deadlineAfter(start, timeLimit);
  Options options;
  // The huge table, when the server has it in memory, only makes the proof faster.
  options.useBigTables = bigPFLoaded();
  ListEntry entry(cube);
  HeadlessMainLoop loop;
  OptimalSearch search(entry, loop, options);
  search.threads = 1;
  entry.running = true;
  bool asked = false;
  bool late = false;
  const MainLoop::HandlerId progress = loop.addMessageHandler([&](int msg, intptr_t, intptr_t n) {
    if (msg != MsgOptimalProgress || !onDepth) return;
    const OptimalProgressPayload payload = OptimalProgressPayload::decode(n);
    if (!payload.isSolution()) onDepth(payload.length);
  });
  search.StartOrResume();
  loop.runUntil([&] {
    if (entry.running && !asked && !late) {
      if (stopWanted && stopWanted())
        asked = true;
      else if (Clock::now() >= deadline)
        late = true;
      if (asked || late) search.Stop();
    }
    return !entry.running;
  });
  loop.removeMessageHandler(progress);
  s.seconds = secondsSince(start);
  if (search.failure) std::rethrow_exception(search.failure);
  if (!search.lastResult.solved() || entry.optimalLength > IDA::kMaxLength) {
    s.outcome = asked ? RequestSolution::Outcome::Stopped : RequestSolution::Outcome::TimedOut;
    return s;
  }
  checkSolution(cube, entry.optimalManeuver);
  s.outcome = RequestSolution::Outcome::Solved;
  s.listText = entry.optimalManeuver;
  s.maneuver = std::string(trimmed(movePart(entry.optimalManeuver)));
  s.length = entry.optimalLength;
  s.optimal = true;
  return s;
}

}  // namespace qd
