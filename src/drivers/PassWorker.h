// The one worker thread of a classic or triple two-phase solve. It runs the passes of the
// solve's PassSearch one after another: after each it posts the pass's outcome to the main
// thread and waits there for the next pass (with its smaller bound), for release once the
// solve is over, or for a stop. Only one pass runs at a time, and the main thread touches the
// PassSearch only while the worker waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/Thread.h"
#include "search/PassSearch.h"

namespace qd {

class MainLoop;

class PassWorker : public Thread {
 public:
  // `done` runs on the main thread (posted to `loop`) with the outcome of every pass. stopAt
  // is read anew after every solution.
  PassWorker(MainLoop& loop, std::shared_ptr<const std::atomic<int>> stopAt,
             std::function<void(const PassResult&)> done);
  ~PassWorker() override;

  // Hands the worker its next pass over `search` with the length limit `bound` (for the first
  // pass before resume()). False when the worker was stopped or released: it runs no more
  // passes, and the caller needs a new worker.
  bool startPass(PassSearch& search, int bound);
  // The solve is over: a worker waiting for its next pass ends.
  void release();
  // Stops the running pass (it ends as stopped) and ends the worker.
  void requestStop();

 protected:
  void execute() override;

 private:
  MainLoop& loop_;
  std::shared_ptr<const std::atomic<int>> stopAt_;
  std::function<void(const PassResult&)> done_;

  std::mutex mutex_;
  std::condition_variable wake_;
  PassSearch* search_ = nullptr;
  int bound_ = 0;
  bool pending_ = false;   // a pass was handed over and has not started
  bool released_ = false;  // no more passes
  std::atomic<bool> stop_{false};
};

}  // namespace qd
