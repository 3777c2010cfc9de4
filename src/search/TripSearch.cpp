#include "search/TripSearch.h"

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "cube/Symmetries.h"
#include "list/ListEntry.h"
#include "platform/MainLoop.h"
#include "platform/Thread.h"
#include "search/FastSearch.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"
#include "settings/Options.h"
#include "tables/CoordCube.h"

namespace qd {

namespace {

constexpr int kUrf3 = 16;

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
  FastWorker(FastSearch& search, int bound, MainLoop& loop,
             std::shared_ptr<const std::atomic<int>> stopAt,
             std::function<void(const std::string&, int)> found)
      : Thread(loop),
        search_(search),
        bound_(bound),
        loop_(loop),
        stopAt_(std::move(stopAt)),
        found_(std::move(found)) {}
  ~FastWorker() override { terminateAndWait(); }

  void requestStop() {
    stop_ = true;
    terminate();
  }
  // How the worker ended: its last solution (of at most stopAt moves), exhausted or stopped.
  SearchResult outcome() const { return outcome_; }

 protected:
  void execute() override {
    for (;;) {
      const SearchResult r = bound_ < 1 ? SearchResult::exhausted() : search_.next(bound_, &stop_);
      outcome_ = r;
      if (!r.solved()) return;
      loop_.post(
          [found = found_, text = search_.maneuver(), length = r.length] { found(text, length); });
      if (r.length <= stopAt_->load(std::memory_order_relaxed)) return;
      bound_ = r.length - 1;
    }
  }

 private:
  FastSearch& search_;
  int bound_;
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
  CubiCube cube(entry);
  if (mode == TwoPhaseMode::kFast) {
    fast_ = std::make_unique<FastSearch>(cube, loop);
    return;
  }
  coord[0] = std::make_unique<CoordCube>(cube);
  if (triple) {
    conjugateCube(cube, kUrf3);
    coord[1] = std::make_unique<CoordCube>(cube);
    conjugateCube(cube, kUrf3);
    coord[2] = std::make_unique<CoordCube>(cube);
  }
}

TripleSearch::TripleSearch(ListEntry& entry, const Options& options)
    : TripleSearch(entry, appLoop(), options) {}

TripleSearch::~TripleSearch() {
  *self_ = nullptr;
  StopThreads();
  worker_.reset();
  for (int i = 0; i < 3; ++i) {
    // Self-freeing threads were asked to stop above and go on their own.
    if (thread[i] && !thread[i]->freeOnTerminate()) delete thread[i];
    delete previous[i];
  }
}

void TripleSearch::StartPass() {
  if (passRunning_) throw std::logic_error("TripleSearch::StartPass: a pass is running");
  ended = 0;
  if (fast_) {
    startFastPass();
    return;
  }
  const int count = threadCount();
  if (thread[0]) {
    // Go on with the previous pass's enumeration; its threads are freed when this pass ends.
    for (int i = 0; i < count; ++i) {
      previous[i] = thread[i];
      thread[i] = new IDA(*previous[i]);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (!coord[i]) throw std::logic_error("TripleSearch::StartPass: no coordinate cube");
      thread[i] = new IDA(*coord[i], loop_, options_);
      previous[i] = nullptr;
    }
    // Later passes continue by copying the threads, so the coordinate cubes are done with.
    if (!options_.freeThreadsImmediately) {
      for (auto& c : coord) c.reset();
    }
  }
  passFreesThreads_ = thread[0]->freeOnTerminate();
  for (int i = 0; i < count; ++i) {
    thread[i]->setOnTerminate([self = self_](Thread& t) {
      if (*self) (*self)->ThreadDone(static_cast<IDA&>(t));
    });
    thread[i]->setMaxLength(bound);
  }
  passRunning_ = true;
  for (int i = 0; i < count; ++i) thread[i]->resume();
}

void TripleSearch::StopThreads() {
  for (IDA* t : thread) {
    if (t) t->terminate();
  }
  if (worker_) worker_->requestStop();
}

void TripleSearch::startFastPass() {
  // A worker of an earlier, stopped solve has ended; the enumeration it left goes on.
  worker_.reset();
  worker_ = std::make_unique<FastWorker>(*fast_, bound, loop_, options_.stopAt.share(),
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
  ended = 1;
  passRunning_ = false;
  entry.running = false;
  if (showRunGlyph) showRunGlyph(entry);
}

void TripleSearch::ThreadDone(IDA& sender) {
  int index = 0;
  while (index < 2 && thread[index] != &sender) ++index;
  if (sender.fatalException() && !failure) failure = sender.fatalException();

  const int k = ended++;
  if (k == 0) {
    found = sender.fatalException() ? SearchResult::stopped() : sender.result();
    if (found.outcome == SearchOutcome::kExhausted) bound = -1;
    std::string text;
    if (found.solved() && bound >= found.length) {
      // Thread i solved the entry conjugated i times: turn its maneuver back.
      text = sender.ManeuverText();
      for (int i = 0; i < index; ++i) text = transformManeuverText(text, 0);
      try {
        checkSolution(start_, text);
      } catch (const UnverifiedSolution&) {
        if (!failure) failure = std::current_exception();
        found = SearchResult::stopped();  // the solve ends here, and the entry keeps what it had
      }
    }
    if (found.solved() && bound >= found.length) {
      if (markModified) markModified();
      bound = found.length - 1;
      entry.solverManeuver = text;
      entry.twoPhaseLength = found.length;
      entry.facelets = entry.savedFacelets;
      if (repaint) repaint(entry);
    }
    StopThreads();
    if (!triple) ended = 3;
  }
  // A self-freeing thread is gone once this handler returns.
  if (sender.freeOnTerminate()) thread[index] = nullptr;

  if (ended == 3) {
    for (IDA*& p : previous) {
      delete p;
      p = nullptr;
    }
    if (passFreesThreads_) {
      for (IDA*& t : thread) t = nullptr;
    }
    passRunning_ = false;
    if (found.solved() && options_.stopAt.load() < found.length) {
      loop_.postMessage(MsgNextPass, 0, reinterpret_cast<intptr_t>(this));
    } else {
      entry.running = false;
      if (showRunGlyph) showRunGlyph(entry);
    }
  }
}

}  // namespace qd
