// TripleSearch drives the two-phase solve of one cube-list entry in passes. Each pass looks for
// a solution shorter than the best so far; when one is found it replaces the entry's solving
// maneuver and, unless it is short enough (stopAt), the next pass continues the enumeration
// with a smaller length limit. With triple search a pass runs three IDA threads, one for each
// orientation of the cube about the URF-DBL diagonal, and the first to end wins the pass.
//
// In the fast mode (FastSearch) one worker runs the whole solve: it posts every better
// solution as it finds it and ends at the first of at most stopAt moves, when nothing shorter
// is left or on a stop request.
//
// Everything here runs on the main thread: StartPass from the list, the next-pass message
// handler and the timers; ThreadDone as the threads' end handler.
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
class FastSearch;
class FastWorker;
class MainLoop;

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
  // Asks running threads to stop; waits for and frees the threads it owns. Threads that free
  // themselves find nothing to report to afterwards.
  ~TripleSearch();

  // Starts a pass: continues the previous pass's threads when they were kept, else starts
  // afresh from the coordinate cubes. Call it only when no pass is running.
  void StartPass();
  // Asks every thread of the pass to stop; does nothing when there is none.
  void StopThreads();
  // The end handler of every thread of a pass.
  void ThreadDone(IDA& sender);

  // True from StartPass until the last thread of the pass has ended.
  bool passRunning() const { return passRunning_; }

  ListEntry& entry;
  const TwoPhaseMode mode;
  const bool triple;  // the triple search's three threads per pass
  std::unique_ptr<CoordCube> coord[3];
  IDA* thread[3] = {};
  IDA* previous[3] = {};
  int ended = 0;
  // Largest length the next pass may return; -1 once no shorter solution can exist.
  int bound;
  // What the last pass found; stopped also when its thread failed or its maneuver did not check.
  SearchResult found;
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
  int threadCount() const { return triple ? 3 : 1; }
  void startFastPass();
  // On the main thread: a better solution from the fast worker.
  void storeFastSolution(const std::string& text, int length);
  void fastWorkerDone(FastWorker& worker);

  MainLoop& loop_;
  const Options& options_;
  // The cube as the search started on it: what every maneuver is checked against.
  const CheckedCube start_;
  // Read by the end handlers; cleared when this object goes, so late handlers do nothing.
  std::shared_ptr<TripleSearch*> self_;
  bool passRunning_ = false;
  bool passFreesThreads_ = false;
  // The fast mode's enumeration, kept across stop and restart, and its worker.
  std::unique_ptr<FastSearch> fast_;
  std::unique_ptr<FastWorker> worker_;
};

}  // namespace qd
