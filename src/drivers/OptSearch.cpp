#include "drivers/OptSearch.h"

#include <stdexcept>
#include <string>

#include "cube/CubiCube.h"
#include "drivers/SearchSettings.h"
#include "list/ListEntry.h"
#include "platform/MainLoop.h"
#include "search/Search.h"
#include "search/SolutionCheck.h"
#include "settings/Options.h"
#include "tables/CoordCube.h"

namespace qd {

namespace {

MainLoop& appLoop() {
  MainLoop* loop = MainLoop::app();
  if (!loop) throw std::logic_error("OptimalSearch: no main loop");
  return *loop;
}

}  // namespace

OptimalSearch::OptimalSearch(ListEntry& entry, MainLoop& loop, const Options& options)
    : entry(entry),
      loop_(loop),
      options_(options),
      start_(static_cast<const FaceletCube&>(entry)),
      self_(std::make_shared<OptimalSearch*>(this)) {
  entry.optimalSavedFacelets = entry.facelets;
  CubiCube cube(entry);
  coord = std::make_unique<CoordCube>(cube);
}

OptimalSearch::OptimalSearch(ListEntry& entry, const Options& options)
    : OptimalSearch(entry, appLoop(), options) {}

OptimalSearch::~OptimalSearch() {
  *self_ = nullptr;
  Stop();
  if (thread && !thread->freeOnTerminate()) delete thread;
  delete previous;
}

void OptimalSearch::StartOrResume() {
  if (running_) throw std::logic_error("OptimalSearch::StartOrResume: the search is running");
  if (thread) {
    // Go on with the stopped enumeration; the old thread goes when this one ends.
    delete previous;
    previous = thread;
    thread = new IDA(*previous);
  } else {
    if (!coord) throw std::logic_error("OptimalSearch::StartOrResume: no coordinate cube");
    thread = new IDA(*coord, loop_, searchSettingsOf(options_));
    previous = nullptr;
    // Later starts continue by copying the thread, so the coordinate cube is done with.
    if (!options_.freeThreadsImmediately) coord.reset();
  }
  thread->setOnTerminate([self = self_](Thread& t) {
    if (*self) (*self)->SearchDone(static_cast<IDA&>(t));
  });
  thread->setMaxLength(IDA::kMaxLength);
  thread->setMode(SearchMode::kOptimal);
  thread->setOptimalThreads(threads);
  running_ = true;
  thread->resume();
}

void OptimalSearch::Stop() {
  if (thread) thread->terminate();
}

void OptimalSearch::SearchDone(IDA& sender) {
  running_ = false;
  if (sender.fatalException() && !failure) failure = sender.fatalException();
  SearchResult a = sender.fatalException() ? SearchResult::stopped() : sender.result();
  std::string text;
  if (a.solved()) {
    text = sender.ManeuverText();
    try {
      checkSolution(start_, text);
    } catch (const UnverifiedSolution&) {
      if (!failure) failure = std::current_exception();
      a = SearchResult::stopped();  // the entry keeps what it had
    }
  }
  lastResult = a;
  depthReached = a.solved() ? a.length : sender.depth() + 1;
  if (a.solved()) {
    if (a.length < entry.optimalLength) entry.optimalLength = a.length;
    if (a.length <= entry.optimalLength) text.insert(text.size() - 1, "*");
    entry.optimalManeuver = text;
    entry.facelets = entry.optimalSavedFacelets;
    if (markModified) markModified();
  } else if (entry.optimalManeuver.find("Status") != std::string::npos) {
    entry.optimalManeuver = "Status: Not running";
  }
  if (repaint) repaint();
  entry.running = false;
  delete previous;
  previous = nullptr;
  // A self-freeing thread is gone once this handler returns; a later start builds a new one.
  if (sender.freeOnTerminate()) thread = nullptr;
  if (showRunGlyph) showRunGlyph(entry);
}

}  // namespace qd
