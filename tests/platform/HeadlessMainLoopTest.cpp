/*
 * Exercises a main loop that runs posted tasks, messages, timers and blocking calls on the thread
 * that drives it. The test thread is that thread: it drives the loop through runUntil,
 * processPendingMessages or run, while worker threads post into it. Callbacks therefore fill plain
 * vectors without locks, and atomics carry the signals that cross threads. They capture the test's
 * locals by reference, so workers are joined before the test returns. Waits through runUntil have
 * a time limit, which turns a stuck loop into a failed expectation.
 */
#include "platform/HeadlessMainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qd {
namespace {

using namespace std::chrono_literals;

// Generous: only a broken loop ever gets near it.
constexpr auto kLimit = 10s;

TEST(HeadlessMainLoop, TasksAndMessagesRunInPostedOrderPerThread) {
  HeadlessMainLoop loop;
  constexpr int kThreads = 4, kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  loop.addMessageHandler([&](int msg, intptr_t w, intptr_t l) {
    // Here w carries the number of the posting thread and l its counter, so messages land in the
    // same list as that thread's tasks.
    if (msg == MsgOptimalProgress) seen[w].push_back(static_cast<int>(l));
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Alternate the two ways of posting: they share one queue.
        if (i % 2) {
          loop.postMessage(MsgOptimalProgress, t, i);
        } else {
          // t and i are captured by value because the task runs later, when the worker's counter
          // has moved on.
          loop.post([&, t, i] { seen[t].push_back(i); });
        }
      }
    });
  }
  auto total = [&] {
    size_t n = 0;
    for (auto& s : seen) n += s.size();
    return n;
  };
  EXPECT_TRUE(loop.runUntil([&] { return total() == kThreads * kPerThread; }, kLimit));
  for (auto& w : workers) w.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kPerThread));
    // Order is promised per posting thread only: each list must read 0 to 499, while the
    // interleaving of the four threads is left open.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(HeadlessMainLoop, ProcessPendingRunsOnlyWhatWasWaiting) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;
  loop.post([&] {
    log.push_back("a");
    // Posted while the first call is already working, this task has to wait for the next one.
    // Otherwise a task that keeps reposting itself could hold processPendingMessages forever.
    loop.post([&] { log.push_back("posted by a"); });
  });
  loop.post([&] { log.push_back("b"); });
  loop.processPendingMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  loop.processPendingMessages();
  EXPECT_EQ(log.back(), "posted by a");
}

TEST(HeadlessMainLoop, HandlerMayRunTheLoopItself) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;
  loop.post([&] {
    log.push_back("long start");
    // The nested call takes over b and c, which are still waiting, so they run before "long end"
    // and the outer call finds nothing left to do.
    loop.processPendingMessages();
    log.push_back("long end");
  });
  loop.post([&] { log.push_back("b"); });
  loop.post([&] { log.push_back("c"); });
  loop.processPendingMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"long start", "b", "c", "long end"}));
}

TEST(HeadlessMainLoop, MessagesReachEveryHandlerUntilRemoved) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;
  auto first = loop.addMessageHandler([&](int msg, intptr_t w, intptr_t l) {
    log.push_back("first " + std::to_string(msg) + " " + std::to_string(w) + " " +
                  std::to_string(l));
  });
  loop.addMessageHandler(
      [&](int msg, intptr_t, intptr_t) { log.push_back("second " + std::to_string(msg)); });
  loop.postMessage(MsgColorSampleCount, 7, 1);
  loop.processPendingMessages();
  // After this only the second handler remains, so the last message adds a single line to the log.
  loop.removeMessageHandler(first);
  loop.postMessage(MsgLoadTables);
  loop.processPendingMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"first 33884 7 1", "second 33884", "second 33881"}));
}

TEST(HeadlessMainLoop, InvokeBlockingRunsOnTheMainThreadAndWaits) {
  HeadlessMainLoop loop;
  std::thread::id ranOn;
  int value = 0;
  std::atomic<bool> workerDone{false};
  int seenByWorker = -1;
  std::string error;
  std::thread worker([&] {
    loop.invokeBlocking([&] {
      ranOn = std::this_thread::get_id();
      value = 42;
    });
    seenByWorker = value;  // the call has completed before invokeBlocking returned
    try {
      // The exception thrown on the loop's thread must surface here in the worker, and not in
      // runUntil on the test thread.
      loop.invokeBlocking([] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    // Set last, so that the loop keeps running until both blocking calls have been served.
    workerDone = true;
  });
  EXPECT_TRUE(loop.runUntil([&] { return workerDone.load(); }, kLimit));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(seenByWorker, 42);
  EXPECT_EQ(error, "refused");
}

TEST(HeadlessMainLoop, BlockingCallsKeepTheirPlaceAmongPostedTasks) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    loop.post([&] { log.push_back("before"); });
    loop.invokeBlocking([&] { log.push_back("blocking"); });
    loop.post([&] { log.push_back("after"); });
    done = true;
  });
  // done alone is not enough: the worker sets it right after posting "after", which may still be
  // in the queue. The size check waits for that task too.
  EXPECT_TRUE(loop.runUntil([&] { return done && log.size() == 3; }, kLimit));
  worker.join();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "blocking", "after"}));
}

TEST(HeadlessMainLoop, InvokeBlockingOnTheMainThreadRunsAtOnce) {
  HeadlessMainLoop loop;
  bool ran = false;
  // No other thread drives this loop, so a call that was queued and waited for would never return.
  loop.invokeBlocking([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(HeadlessMainLoop, RepeatingTimersFireUntilStopped) {
  HeadlessMainLoop loop;
  int a = 0, b = 0;
  // Declared ahead of the timer because the callback reads the id through a reference, after
  // startTimer has returned and assigned it.
  MainLoop::TimerId timerA = 0;
  timerA = loop.startTimer(2, [&] {
    // The timer is stopped from inside its own callback, on the third firing.
    if (++a == 3) loop.stopTimer(timerA);
  });
  // b serves as the clock: it keeps going long after a has stopped.
  loop.startTimer(2, [&] { ++b; });
  // Both timers have the same interval, so twelve firings of b leave a ample time to go past 3 if
  // stopping had no effect.
  EXPECT_TRUE(loop.runUntil([&] { return b >= 12; }, kLimit));
  EXPECT_EQ(a, 3);
  loop.stopTimer(timerA);  // stopping twice is harmless
  EXPECT_THROW(loop.startTimer(0, [] {}), std::invalid_argument);
}

TEST(HeadlessMainLoop, QuitFromAnotherThreadEndsAWaitingRun) {
  HeadlessMainLoop loop;
  std::vector<int> ran;
  std::atomic<bool> allRan{false};
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      loop.post([&, i] {
        ran.push_back(i);
        // The last task raises the flag, so the worker calls quit only after the three tasks have
        // run and the order check below sees them all.
        if (i == 2) allRan = true;
      });
    }
    while (!allRan) std::this_thread::yield();
    loop.quit();  // run() is now waiting for work: quit must wake it
  });
  loop.run();
  worker.join();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  // The loop is usable again afterwards.
  bool again = false;
  // The earlier quit must not linger: this run has to execute the task, which then ends the run
  // itself.
  loop.post([&] {
    again = true;
    loop.quit();
  });
  loop.run();
  EXPECT_TRUE(again);
}

TEST(HeadlessMainLoop, ExceptionFromATaskLeavesTheLoopUsable) {
  HeadlessMainLoop loop;
  bool after = false;
  loop.post([] { throw std::runtime_error("boom"); });
  loop.post([&] { after = true; });
  // The exception leaves through the processing call. The task queued behind the throwing one must
  // not be lost, and has to have run by the end of the next call.
  EXPECT_THROW(loop.processPendingMessages(), std::runtime_error);
  loop.processPendingMessages();
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace qd
