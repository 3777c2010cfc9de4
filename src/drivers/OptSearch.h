// OptimalSearch drives the optimal solve of one cube-list entry: one IDA thread in the optimal
// mode per start. A stopped search resumes where it stopped (a copy of the old thread goes on
// with its enumeration) unless "Free Threads immediately" is on, when every start begins at
// length 1 again from the kept coordinate cube. The end handler writes the solution, marked
// optimal, into the entry.
//
// Everything here runs on the main thread: StartOrResume and Stop from the list, the autoruns
// and the progress handler; SearchDone as the thread's end handler.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "list/ListEntry.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"

namespace qd {

class CoordCube;
class MainLoop;
struct Options;

class OptimalSearch {
 public:
  // Copies the entry's facelets into optimalSavedFacelets and builds its coordinate cube. The
  // thread ends on `loop`, which also receives its progress messages. The entry must be a
  // complete, valid cube, and the standard tables (and, when its centre twists count, the
  // centre-twist tables) must be loaded. Every
  // start reads "Free Threads immediately" from `options`, which must outlive this object.
  OptimalSearch(ListEntry& entry, MainLoop& loop, const Options& options);
  // The same on MainLoop::app(); std::logic_error when there is none.
  OptimalSearch(ListEntry& entry, const Options& options);
  OptimalSearch(const OptimalSearch&) = delete;
  OptimalSearch& operator=(const OptimalSearch&) = delete;
  // Asks a running thread to stop, waits for and frees the threads it owns. A thread that
  // frees itself finds nothing to report to afterwards.
  ~OptimalSearch();

  // Starts the search, or continues the stopped one. Call it only when no thread runs.
  void StartOrResume();
  // Asks the current thread to stop; does nothing when there is none.
  void Stop();
  // The thread's end handler: the solution into the entry, or "Status: Not running".
  void SearchDone(IDA& sender);

  // True from StartOrResume until the thread's end handler has run.
  bool searchRunning() const { return running_; }

  ListEntry& entry;
  // Threads of the next start (see IDA::RunOptimalSplit); the caller chooses.
  int threads = 1;
  std::unique_ptr<CoordCube> coord;
  IDA* thread = nullptr;
  IDA* previous = nullptr;
  // What escaped the thread's work, if anything. A maneuver that does not solve the cube is
  // such a failure (UnverifiedSolution), and is not stored in the entry.
  std::exception_ptr failure;
  // The result of the last thread that ended (stopped also when it failed or its maneuver did
  // not check); a solution of 0 moves before any.
  SearchResult lastResult = SearchResult::solution(0);
  // The length the last thread that ended had reached (its current length, or the solution's).
  int depthReached = 0;

  // Set by the cube list: mark the list modified, repaint it, and show the run glyph on the
  // entry's row when the search is over.
  std::function<void()> markModified;
  std::function<void()> repaint;
  std::function<void(ListEntry&)> showRunGlyph;

 private:
  MainLoop& loop_;
  const Options& options_;
  // The cube as the search started on it: what the maneuver is checked against.
  const CheckedCube start_;
  // Read by the end handler; cleared when this object goes, so a late handler does nothing.
  std::shared_ptr<OptimalSearch*> self_;
  bool running_ = false;
};

}  // namespace qd
