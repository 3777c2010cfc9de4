// Fakes for keyboard output: a sender that records the key events, a main loop whose timers and
// clock only move when the test says so, and the wait clock on that loop's time.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "keyboard/KeySender.h"
#include "keyboard/WaitClock.h"
#include "platform/MainLoop.h"

namespace qd::test {

class RecordingKeySender final : public KeySender {
 public:
  std::string unavailableReason() const override { return reason; }
  void keyDown(int key) override { record(key); }
  void keyUp(int key) override { record(-key); }

  // "+16 +65 -65 -16": down and up, in order.
  std::string text() const {
    std::string out;
    for (int e : events)
      out += (out.empty() ? "" : " ") + std::string(e > 0 ? "+" : "-") +
             std::to_string(e > 0 ? e : -e);
    return out;
  }

  std::vector<int> events;
  std::vector<int64_t> times;  // of each event, when `clock` is set
  const int64_t* clock = nullptr;
  std::string reason;

 private:
  void record(int event) {
    events.push_back(event);
    times.push_back(clock ? *clock : 0);
  }
};

// Time stands still until the test advances it, or until the code sleeps on FakeClock.
class FakeLoop final : public MainLoop {
 public:
  ~FakeLoop() override { abandonBlockingCalls(); }

  void post(Task task) override { queue_.push_back(std::move(task)); }
  bool isMainThread() const override { return true; }
  void processPendingMessages() override {
    ++pendingRuns;
    runDue();
  }
  TimerId startTimer(int intervalMs, Task callback) override {
    const TimerId id = next_++;
    timers_[id] = Timer{intervalMs, now + intervalMs, std::move(callback)};
    intervals.push_back(intervalMs);
    return id;
  }
  void stopTimer(TimerId id) override { timers_.erase(id); }

  // Moves the time on by `ms`, firing every timer that falls due on the way, in time order.
  void advance(int64_t ms) {
    const int64_t end = now + ms;
    for (;;) {
      runQueue();
      TimerId id = 0;
      int64_t due = end + 1;
      for (const auto& [tid, t] : timers_)
        if (t.due < due) {
          due = t.due;
          id = tid;
        }
      if (id == 0) break;
      now = std::max(now, due);
      fire(id);
    }
    now = std::max(now, end);
  }
  size_t activeTimers() const { return timers_.size(); }

  int64_t now = 0;
  int pendingRuns = 0;
  std::vector<int> intervals;  // of every timer started, in order

 private:
  struct Timer {
    int interval;
    int64_t due;
    Task callback;
  };
  void runQueue() {
    while (!queue_.empty()) {
      Task t = std::move(queue_.front());
      queue_.pop_front();
      t();
    }
  }
  void runDue() {
    runQueue();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
      if (it->second.due <= now) {
        fire(it->first);
        return;  // the callback may have changed the timers
      }
  }
  void fire(TimerId id) {
    Timer& t = timers_.at(id);
    t.due += t.interval;
    Task callback = t.callback;  // the callback may stop or restart its own timer
    callback();
  }

  std::deque<Task> queue_;
  std::map<TimerId, Timer> timers_;
  TimerId next_ = 1;
};

// Sleeping moves `now` on at once.
class FakeClock final : public WaitClock {
 public:
  explicit FakeClock(int64_t& now) : now_(now) {}
  int64_t tickMs() override { return now_; }
  void sleepMs(int ms) override { now_ += ms; }

 private:
  int64_t& now_;
};

}  // namespace qd::test
