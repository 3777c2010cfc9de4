// The main loop without a window system: a queue of tasks guarded by a mutex, timers on the
// steady clock. The CLI and the tests run on it. The thread that creates the loop is its main
// thread; run(), runUntil() and processPendingMessages() belong there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/MainLoop.h"

namespace qd {

class HeadlessMainLoop final : public MainLoop {
 public:
  using Clock = std::chrono::steady_clock;

  HeadlessMainLoop();
  // Drops what is still queued; a worker waiting in invokeBlocking gets an exception.
  ~HeadlessMainLoop() override;

  void post(Task task) override;
  bool isMainThread() const override;
  void processPendingMessages() override;
  TimerId startTimer(int intervalMs, Task callback) override;
  void stopTimer(TimerId id) override;

  // Runs tasks and timers until quit(). An exception from a task ends run() and propagates.
  void run();
  // Makes run() return once the current task is done. Thread-safe.
  void quit();
  // Runs tasks and timers until done() holds (checked after every task and every few
  // milliseconds while idle), quit() is called or the limit has passed. Returns done() then.
  bool runUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::milliseconds::max());

 private:
  struct Timer {
    std::chrono::milliseconds interval;
    Clock::time_point due;
    std::shared_ptr<Task> callback;
  };

  // Runs one due timer or one queued task, waiting until `until` for one to come.
  // Returns false when nothing ran (time up or quit requested).
  bool runOne(Clock::time_point until);
  // With the lock held: the callback of a due timer (rescheduling it), or null.
  std::shared_ptr<Task> takeDueTimer(Clock::time_point now);

  const std::thread::id mainThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimerId_ = 1;
  bool quit_ = false;
  bool closed_ = false;
};

}  // namespace qd
