#include "search/SolveDeadline.h"

namespace qd {

SolveDeadline::~SolveDeadline() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void SolveDeadline::arm(Clock::time_point at, std::atomic<bool>& halt) {
  std::lock_guard lock(mutex_);
  at_ = at;
  halt_ = &halt;
  armed_ = true;
  fired_ = false;
  if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
  changed_.notify_all();
}

bool SolveDeadline::disarm() {
  std::lock_guard lock(mutex_);
  armed_ = false;
  halt_ = nullptr;
  changed_.notify_all();
  return fired_;
}

void SolveDeadline::watch() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!armed_ || fired_) {
      changed_.wait(lock);
      continue;
    }
    // A new arm() or disarm() wakes the wait; the limit is then looked at again.
    const Clock::time_point at = at_;
    if (changed_.wait_until(lock, at) == std::cv_status::timeout && armed_ && !fired_ &&
        at_ == at && Clock::now() >= at) {
      halt_->store(true, std::memory_order_relaxed);
      fired_ = true;
    }
  }
}

}  // namespace qd
