#include "drivers/TripSearch.h"

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "cube/Symmetries.h"
#include "drivers/PassWorker.h"
#include "list/ListEntry.h"
#include "platform/MainLoop.h"
#include "platform/Thread.h"
#include "search/FastSearch.h"
#include "search/PassSearch.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"
#include "settings/Options.h"
#include "tables/CoordCube.h"

namespace qd {

namespace {

constexpr int kUrf3 = 16;

// A solution of a cube whose centres count that is longer than stopAt + 2 ends the solve: such a
// cube may have no solution of at most stopAt + 2 moves at all, and the enumeration, which only
// grows costlier, finds shorter ones seldom or never; passes are for solutions within reach.
bool pastReach(bool centerTwists, int stopAt, int length) {
  return centerTwists && length > stopAt + 2;
}

MainLoop& appLoop() {
  MainLoop* loop = MainLoop::app();
  if (!loop) throw std::logic_error("TripleSearch: no main loop");
  return *loop;
}

}  // namespace

// The fast mode's one worker for a whole solve: it goes from one better solution to the next
// itself, posting each to the main thread, instead of ending after each.
class FastWorker : public Thread {
 public:
  FastWorker(FastSearch& search, int bound, bool centerTwists, MainLoop& loop,
             std::shared_ptr<const std::atomic<int>> stopAt,
             std::function<void(const std::string&, int)> found)
      : Thread(loop),
        search_(search),
        bound_(bound),
        centerTwists_(centerTwists),
        loop_(loop),
        stopAt_(std::move(stopAt)),
        found_(std::move(found)) {}
  ~FastWorker() override { terminateAndWait(); }

  void requestStop() {
    stop_ = true;
    terminate();
  }
  // How the worker ended: its last solution (of at most stopAt moves, or past reach as
  // TripleSearch::endPass says), exhausted or stopped.
  SearchResult outcome() const { return outcome_; }

 protected:
  void execute() override {
    for (;;) {
      const SearchResult r = bound_ < 1 ? SearchResult::exhausted() : search_.next(bound_, &stop_);
      outcome_ = r;
      if (!r.solved()) return;
      loop_.post(
          [found = found_, text = search_.maneuver(), length = r.length] { found(text, length); });
      const int stopAt = stopAt_->load(std::memory_order_relaxed);
      if (r.length <= stopAt || pastReach(centerTwists_, stopAt, r.length)) return;
      bound_ = r.length - 1;
    }
  }

 private:
  FastSearch& search_;
  int bound_;
  const bool centerTwists_;
  MainLoop& loop_;
  std::shared_ptr<const std::atomic<int>> stopAt_;
  std::function<void(const std::string&, int)> found_;
  std::atomic<bool> stop_{false};
  SearchResult outcome_ = SearchResult::stopped();
};

TripleSearch::TripleSearch(ListEntry& entry, MainLoop& loop, const Options& options)
    : TripleSearch(entry, loop, options, options.twoPhaseMode()) {}

TripleSearch::TripleSearch(ListEntry& entry, MainLoop& loop, const Options& options,
                           TwoPhaseMode mode)
    : entry(entry),
      mode(mode),
      triple(mode == TwoPhaseMode::kTriple),
      bound(entry.twoPhaseLength - 1),
      loop_(loop),
      options_(options),
      start_(static_cast<const FaceletCube&>(entry)),
      self_(std::make_shared<TripleSearch*>(this)) {
  if (mode == TwoPhaseMode::kFast) {
    CubiCube cube(entry);
    fastCube_ = std::make_unique<CubiCube>(cube);
    fast_ = std::make_unique<FastSearch>(cube, loop);
    return;
  }
  makeCoordCubes();
}

void TripleSearch::makeCoordCubes() {
  CubiCube cube(entry);
  coord[0] = std::make_unique<CoordCube>(cube);
  if (triple) {
    conjugateCube(cube, kUrf3);
    coord[1] = std::make_unique<CoordCube>(cube);
    conjugateCube(cube, kUrf3);
    coord[2] = std::make_unique<CoordCube>(cube);
  }
}

void TripleSearch::Finish() {
  finishing_ = true;
  StopThreads();
  if (!passRunning_) releaseSearch();
}

void TripleSearch::releaseSearch() {
  finishing_ = false;
  worker_.reset();
  fast_.reset();
  if (fastCube_) return;
  if (passWorker_) passWorker_->release();
  passWorker_.reset();
  if (enumeration) {
    enumeration.reset();
    // The enumeration had them; the next pass starts again from the cube.
    if (!coord[0]) makeCoordCubes();
  }
}

TripleSearch::TripleSearch(ListEntry& entry, const Options& options)
    : TripleSearch(entry, appLoop(), options) {}

TripleSearch::~TripleSearch() {
  *self_ = nullptr;
  StopThreads();
  worker_.reset();
  passWorker_.reset();
  enumeration.reset();
}

void TripleSearch::StartPass() {
  if (passRunning_) throw std::logic_error("TripleSearch::StartPass: a pass is running");
  stopAtMissed = false;
  if (fastCube_) {
    startFastPass();
    return;
  }
  if (!enumeration) {
    const CoordCube* cubes[3] = {coord[0].get(), coord[1].get(), coord[2].get()};
    enumeration = std::make_unique<PassSearch>(cubes, orientationCount(), loop_);
    passFreesThreads_ = options_.freeThreadsImmediately;
    // Later passes continue this enumeration, so the coordinate cubes are done with.
    if (!passFreesThreads_) {
      for (auto& c : coord) c.reset();
    }
  }
  passRunning_ = true;
  if (passWorker_ && passWorker_->startPass(*enumeration, bound)) return;
  // The solve's worker ended with its last solve (or was stopped): this solve gets a new one.
  passWorker_.reset();
  passWorker_ = std::make_unique<PassWorker>(loop_, options_.stopAt.share(),
                                             [self = self_](const PassResult& pass) {
                                               if (*self) (*self)->passDone(pass);
                                             });
  passWorker_->setOnTerminate([self = self_](Thread& t) {
    if (*self) (*self)->passWorkerDone(static_cast<PassWorker&>(t));
  });
  passWorker_->startPass(*enumeration, bound);
  passWorker_->resume();
}

void TripleSearch::StopThreads() {
  if (passWorker_) passWorker_->requestStop();
  if (worker_) worker_->requestStop();
}

void TripleSearch::startFastPass() {
  // A worker of an earlier, stopped solve has ended; the enumeration it left goes on.
  worker_.reset();
  if (!fast_) fast_ = std::make_unique<FastSearch>(*fastCube_, loop_);
  worker_ = std::make_unique<FastWorker>(*fast_, bound, entry.centerTwistMode != 0, loop_,
                                         options_.stopAt.share(),
                                         [self = self_](const std::string& text, int length) {
                                           if (*self) (*self)->storeFastSolution(text, length);
                                         });
  worker_->setOnTerminate([self = self_](Thread& t) {
    if (*self) (*self)->fastWorkerDone(static_cast<FastWorker&>(t));
  });
  passRunning_ = true;
  worker_->resume();
}

void TripleSearch::storeFastSolution(const std::string& text, int length) {
  if (failure || bound < length) return;
  try {
    checkSolution(start_, text);
  } catch (const UnverifiedSolution&) {
    failure = std::current_exception();
    StopThreads();  // the solve ends, and the entry keeps what it had
    return;
  }
  if (markModified) markModified();
  bound = length - 1;
  entry.solverManeuver = text;
  entry.twoPhaseLength = length;
  entry.facelets = entry.savedFacelets;
  if (repaint) repaint(entry);
}

void TripleSearch::fastWorkerDone(FastWorker& worker) {
  if (worker.fatalException() && !failure) failure = worker.fatalException();
  found = failure ? SearchResult::stopped() : worker.outcome();
  if (found.outcome == SearchOutcome::kExhausted) bound = -1;
  noteStopAtMissed();
  // The solve got what it was after: its six views are of no more use. A stopped solve keeps
  // them, to go on where it stopped.
  if (found.outcome != SearchOutcome::kStopped) fast_.reset();
  passRunning_ = false;
  entry.running = false;
  // The handler may free the worker it is called for.
  if (finishing_) releaseSearch();
  if (showRunGlyph) showRunGlyph(entry);
}

void TripleSearch::passDone(const PassResult& pass) {
  if (!passRunning_) return;
  found = pass.result;
  if (found.outcome == SearchOutcome::kExhausted) bound = -1;
  if (found.solved() && bound >= found.length) {
    try {
      checkSolution(start_, pass.maneuver);
    } catch (const UnverifiedSolution&) {
      if (!failure) failure = std::current_exception();
      found = SearchResult::stopped();  // the solve ends here, and the entry keeps what it had
    }
  }
  if (found.solved() && bound >= found.length) {
    if (markModified) markModified();
    bound = found.length - 1;
    entry.solverManeuver = pass.maneuver;
    entry.twoPhaseLength = found.length;
    entry.facelets = entry.savedFacelets;
    if (repaint) repaint(entry);
  }
  endPass();
}

void TripleSearch::passWorkerDone(PassWorker& worker) {
  if (&worker != passWorker_.get()) return;
  if (worker.fatalException() && !failure) failure = worker.fatalException();
  // A worker that failed in the middle of a pass reports nothing else.
  if (passRunning_) {
    found = SearchResult::stopped();
    endPass();
  }
}

void TripleSearch::endPass() {
  // The worker waits for the next pass and touches the enumeration no more meanwhile.
  if (passFreesThreads_) enumeration.reset();
  passRunning_ = false;
  if (finishing_) {
    releaseSearch();
    entry.running = false;
    if (showRunGlyph) showRunGlyph(entry);
    return;
  }
  const int stopAt = options_.stopAt.load();
  if (found.solved() && stopAt < found.length &&
      !pastReach(entry.centerTwistMode != 0, stopAt, found.length)) {
    loop_.postMessage(MsgNextPass, 0, reinterpret_cast<intptr_t>(this));
  } else {
    noteStopAtMissed();
    if (passWorker_) passWorker_->release();
    entry.running = false;
    if (showRunGlyph) showRunGlyph(entry);
  }
}

void TripleSearch::noteStopAtMissed() {
  // A stop request or a failure ends a solve before it could tell.
  stopAtMissed =
      found.outcome != SearchOutcome::kStopped && entry.twoPhaseLength > options_.stopAt.load();
}

}  // namespace qd
