/*
 * Checks that tasks, messages and blocking calls from a worker thread run on the thread of the Qt
 * event loop, in order and with their exceptions carried back, and that timers repeat until
 * stopped. The tests turn the event loop themselves through runUntil.
 */
#include "app/QtMainLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qd {
namespace {

class QtMainLoopTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QCoreApplication keeps references to argc and argv, so they are static and live as long as
    // the application.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
  }

  // Runs the Qt event loop until done() holds; false if a broken loop never gets there.
  static bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }
};

TEST_F(QtMainLoopTest, KeepsTheOrderOfTasksAndMessagesFromAWorker) {
  QtMainLoop loop;
  std::vector<int> seen;
  loop.addMessageHandler([&](int msg, intptr_t, intptr_t l) {
    if (msg == MsgNextPass) seen.push_back(static_cast<int>(l));
  });
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      // Odd numbers travel as messages and even ones as tasks, all into one vector, so the test
      // fails if either kind overtakes the other.
      if (i % 2) {
        loop.postMessage(MsgNextPass, 0, i);
      } else {
        loop.post([&, i] { seen.push_back(i); });
      }
    }
  });
  worker.join();
  ASSERT_TRUE(runUntil([&] { return seen.size() == 200; }));
  for (int i = 0; i < 200; ++i) ASSERT_EQ(seen[i], i);
}

TEST_F(QtMainLoopTest, InvokeBlockingRunsOnTheGuiThreadAndCarriesExceptionsBack) {
  QtMainLoop loop;
  EXPECT_TRUE(loop.isMainThread());
  std::thread::id ranOn;
  std::string error;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_FALSE(loop.isMainThread());
    loop.invokeBlocking([&] { ranOn = std::this_thread::get_id(); });
    try {
      loop.invokeBlocking([] { throw std::runtime_error("refused"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    done = true;
  });
  // The worker is joined only after this: joining first would block the very thread that
  // invokeBlocking waits for.
  ASSERT_TRUE(runUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(error, "refused");
}

TEST_F(QtMainLoopTest, TimersRepeatUntilStoppedAndProcessPendingRunsPosts) {
  QtMainLoop loop;
  int a = 0, b = 0;
  MainLoop::TimerId timerA = 0;
  timerA = loop.startTimer(2, [&] {
    // Timer A stops itself from inside its own callback. Waiting for 12 ticks of the other timer
    // leaves it ample time for a wrong fourth tick.
    if (++a == 3) loop.stopTimer(timerA);
  });
  loop.startTimer(2, [&] { ++b; });
  ASSERT_TRUE(runUntil([&] { return b >= 12; }));
  EXPECT_EQ(a, 3);

  bool ran = false;
  loop.post([&] { ran = true; });
  loop.processPendingMessages();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qd
