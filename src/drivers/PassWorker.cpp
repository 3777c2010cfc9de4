#include "drivers/PassWorker.h"

#include <utility>

#include "platform/MainLoop.h"

namespace qd {

PassWorker::PassWorker(MainLoop& loop, std::shared_ptr<const std::atomic<int>> stopAt,
                       std::function<void(const PassResult&)> done)
    : Thread(loop), loop_(loop), stopAt_(std::move(stopAt)), done_(std::move(done)) {}

PassWorker::~PassWorker() {
  requestStop();
  terminateAndWait();
}

bool PassWorker::startPass(PassSearch& search, int bound) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (released_ || stop_.load() || finished()) return false;
  search_ = &search;
  bound_ = bound;
  pending_ = true;
  wake_.notify_all();
  return true;
}

void PassWorker::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  released_ = true;
  wake_.notify_all();
}

void PassWorker::requestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    wake_.notify_all();
  }
  terminate();
}

void PassWorker::execute() {
  for (;;) {
    PassSearch* search = nullptr;
    int bound = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return pending_ || released_ || stop_.load(); });
      // A pass handed over before a stop still runs, and ends as stopped at once.
      if (!pending_) return;
      pending_ = false;
      search = search_;
      bound = bound_;
    }
    PassResult result = search->run(bound, *stopAt_, &stop_);
    loop_.post([done = done_, result = std::move(result)] { done(result); });
  }
}

}  // namespace qd
