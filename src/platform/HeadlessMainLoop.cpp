#include "platform/HeadlessMainLoop.h"

#include <stdexcept>

namespace qd {

HeadlessMainLoop::HeadlessMainLoop() : mainThread_(std::this_thread::get_id()) {}

HeadlessMainLoop::~HeadlessMainLoop() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
    timers_.clear();
  }
  // `dropped` dies here, outside the lock, releasing any waiting worker.
}

void HeadlessMainLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    queue_.push_back(std::move(task));
  }
  wake_.notify_all();
}

bool HeadlessMainLoop::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

std::shared_ptr<MainLoop::Task> HeadlessMainLoop::takeDueTimer(Clock::time_point now) {
  for (auto& [id, timer] : timers_) {
    if (timer.due <= now) {
      timer.due += timer.interval;
      // A loop that was busy for several intervals fires once, not in a burst.
      if (timer.due <= now) timer.due = now + timer.interval;
      return timer.callback;
    }
  }
  return nullptr;
}

bool HeadlessMainLoop::runOne(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (quit_) return false;
    auto now = Clock::now();
    if (auto timer = takeDueTimer(now)) {
      lock.unlock();
      (*timer)();
      return true;
    }
    if (!queue_.empty()) {
      Task task = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      task();
      return true;
    }
    auto wakeAt = until;
    for (const auto& [id, timer] : timers_) wakeAt = std::min(wakeAt, timer.due);
    if (wakeAt <= now) return false;  // time is up (due timers were handled above)
    if (wakeAt == Clock::time_point::max()) {
      wake_.wait(lock);
    } else {
      wake_.wait_until(lock, wakeAt);
    }
  }
}

void HeadlessMainLoop::processPendingMessages() {
  // Only what is waiting now: a task that posts again must not keep us here. A fired timer is
  // rescheduled past `now`, so each due timer fires once, and one stopped by another is skipped.
  const auto now = Clock::now();
  for (;;) {
    std::shared_ptr<Task> timer;
    {
      std::lock_guard lock(mutex_);
      timer = takeDueTimer(now);
    }
    if (!timer) break;
    (*timer)();
  }
  size_t waiting;
  {
    std::lock_guard lock(mutex_);
    waiting = queue_.size();
  }
  for (size_t i = 0; i < waiting; ++i) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;  // a nested call ran them already
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

MainLoop::TimerId HeadlessMainLoop::startTimer(int intervalMs, Task callback) {
  if (intervalMs <= 0) throw std::invalid_argument("timer interval must be positive");
  TimerId id;
  {
    std::lock_guard lock(mutex_);
    id = nextTimerId_++;
    std::chrono::milliseconds interval(intervalMs);
    timers_[id] =
        Timer{interval, Clock::now() + interval, std::make_shared<Task>(std::move(callback))};
  }
  wake_.notify_all();
  return id;
}

void HeadlessMainLoop::stopTimer(TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
}

void HeadlessMainLoop::run() {
  while (runOne(Clock::time_point::max())) {
  }
  std::lock_guard lock(mutex_);
  quit_ = false;
}

void HeadlessMainLoop::quit() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
}

bool HeadlessMainLoop::runUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds limit) {
  auto start = Clock::now();
  auto until = limit >= std::chrono::duration_cast<std::chrono::milliseconds>(
                            Clock::time_point::max() - start)
                   ? Clock::time_point::max()
                   : start + limit;
  // done() may turn true on another thread that posts nothing (a worker setting a flag), so
  // the wait is cut into short slices and done() looked at after each.
  constexpr std::chrono::milliseconds kPoll(5);
  while (!done()) {
    const auto now = Clock::now();
    if (now >= until) break;
    const auto slice = until - now > kPoll ? now + kPoll : until;
    if (!runOne(slice)) {
      std::lock_guard lock(mutex_);
      if (quit_) break;
    }
  }
  {
    std::lock_guard lock(mutex_);
    quit_ = false;
  }
  return done();
}

}  // namespace qd
