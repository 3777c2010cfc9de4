// TripleSearch drives the two-phase solve of one cube-list entry in passes. Each pass looks for
// a solution shorter than the best so far; when one is found it replaces the entry's solving
// maneuver and, unless it is short enough (stopAt), the next pass continues the enumeration
// with a smaller length limit. With triple search a pass searches three orientations of the
// cube about the URF-DBL diagonal, and the first to end wins the pass. One worker thread
// (PassWorker) runs all passes of a solve, the orientations taking turns on it (PassSearch).
//
// In the fast mode (FastSearch) one worker runs the whole solve: it posts every better
// solution as it finds it and ends at the first of at most stopAt moves, when nothing shorter
// is left or on a stop request.
//
// A cube whose centre twists count may have no solution within stopAt + 2 at all: its passes
// take every shorter solution at once, and one longer than stopAt + 2 ends the solve
// (stopAtMissed).
//
// Everything here runs on the main thread: StartPass from the list, the next-pass message
// handler and the timers; the workers' reports are posted to it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "list/ListEntry.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"
#include "settings/Options.h"

namespace qd {

class CoordCube;
class CubiCube;
class FastSearch;
class FastWorker;
class MainLoop;
class PassSearch;
class PassWorker;
struct PassResult;

class TripleSearch {
 public:
  // Builds the coordinate cubes of `entry` (three orientations when "Use Triple Search" is on
  // in `options` now). Threads end on `loop`, and the next-pass message (MsgNextPass, lParam =
  // this) is posted to it. The entry must be a complete, valid cube; when its centre twists
  // count, the centre-twist tables must be ready (tables/CenterTables.h).
  // Every pass reads stopAt and "Free Threads immediately" from `options`, which must outlive
  // this object.
  TripleSearch(ListEntry& entry, MainLoop& loop, const Options& options);
  // The same with the search mode given instead of taken from the options.
  TripleSearch(ListEntry& entry, MainLoop& loop, const Options& options, TwoPhaseMode mode);
  // The same on MainLoop::app(); std::logic_error when there is none.
  TripleSearch(ListEntry& entry, const Options& options);
  TripleSearch(const TripleSearch&) = delete;
  TripleSearch& operator=(const TripleSearch&) = delete;
  // Stops the worker, waits for it and frees the enumeration.
  ~TripleSearch();

  // Starts a pass: continues the previous pass's enumeration when it was kept, else starts
  // afresh from the coordinate cubes, on the solve's worker (a new one when the solve was over
  // or stopped). Call it only when no pass is running.
  void StartPass();
  // Asks the running pass (or a worker waiting for its next pass) to stop; does nothing when
  // there is none.
  void StopThreads();

  // Ends the solve for good (the web service's request is over): asks a running pass to stop,
  // and frees the enumeration and the worker once it has ended (at once when none runs), so a
  // finished entry keeps no search buffers. A later pass starts afresh from the cube, looking
  // for a solution shorter than the entry's.
  void Finish();

  // True from StartPass until the pass has ended.
  bool passRunning() const { return passRunning_; }
  // The worker of the classic and triple passes; none before the first pass.
  const PassWorker* passWorker() const { return passWorker_.get(); }
  // The fast mode's enumeration: kept while the solve runs and after a stop (the next pass
  // goes on with it), freed once the solve reached stopAt or found nothing shorter. A pass
  // after that starts afresh from the cube.
  const FastSearch* fastSearch() const { return fast_.get(); }

  ListEntry& entry;
  const TwoPhaseMode mode;
  const bool triple;  // the triple search's three orientations per pass
  std::unique_ptr<CoordCube> coord[3];
  // The enumeration the next pass continues; none before the first pass, and none after each
  // pass when "Free Threads immediately" was on as the enumeration started: the next pass then
  // starts afresh from the coordinate cubes.
  std::unique_ptr<PassSearch> enumeration;
  // Largest length the next pass may return; -1 once no shorter solution can exist.
  int bound;
  // What the last pass found; stopped also when its worker failed or its maneuver did not check.
  SearchResult found;
  // The solve is over without a solution of at most stopAt moves, and not because it was
  // stopped: the enumeration held nothing shorter (bound -1), or the cube's centres count and
  // its solution was longer than stopAt + 2, beyond which passes are not worth it. Cleared by
  // StartPass; a later pass may still improve the solution.
  bool stopAtMissed = false;
  // The first failure that escaped a thread's work, if any; the solve ends with it. A
  // maneuver that does not solve the cube is such a failure (UnverifiedSolution), and is not
  // stored in the entry.
  std::exception_ptr failure;

  // Set by the cube list: mark the list modified, repaint the entry's row at once, and show
  // the run glyph on the entry's row when the solve is over.
  std::function<void()> markModified;
  std::function<void(ListEntry&)> repaint;
  std::function<void(ListEntry&)> showRunGlyph;

 private:
  int orientationCount() const { return triple ? 3 : 1; }
  // On the main thread: the outcome of a pass, and the end of a worker.
  void passDone(const PassResult& pass);
  void passWorkerDone(PassWorker& worker);
  // The pass has ended: ask for the next one, or end the solve.
  void endPass();
  void noteStopAtMissed();
  void startFastPass();
  // On the main thread: a better solution from the fast worker.
  void storeFastSolution(const std::string& text, int length);
  void fastWorkerDone(FastWorker& worker);
  // The coordinate cubes of the classic and triple passes, from the entry's cube.
  void makeCoordCubes();
  // With no pass running: the enumeration and the worker go.
  void releaseSearch();

  MainLoop& loop_;
  const Options& options_;
  // The cube as the search started on it: what every maneuver is checked against.
  const CheckedCube start_;
  // Read by the end handlers; cleared when this object goes, so late handlers do nothing.
  std::shared_ptr<TripleSearch*> self_;
  bool passRunning_ = false;
  bool passFreesThreads_ = false;
  // Finish() was asked while a pass ran: its end frees the search.
  bool finishing_ = false;
  std::unique_ptr<PassWorker> passWorker_;
  // The fast mode's cube, its enumeration (kept across stop and restart) and its worker.
  std::unique_ptr<CubiCube> fastCube_;
  std::unique_ptr<FastSearch> fast_;
  std::unique_ptr<FastWorker> worker_;
};

}  // namespace qd
