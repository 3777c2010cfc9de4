#include "platform/Thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/HeadlessMainLoop.h"

namespace qd {
namespace {

using namespace std::chrono_literals;
// Bounds the waits on the loop, so that an end handler that never arrives fails the test instead
// of hanging it.
constexpr auto kLimit = 10s;

// A thread whose work is given as a function of the thread itself.
class FnThread : public Thread {
 public:
  using Body = std::function<void(FnThread&)>;
  FnThread(MainLoop& loop, Body body) : Thread(loop), body_(std::move(body)) {}
  explicit FnThread(Body body) : body_(std::move(body)) {}
  // The work must be over before body_ is destroyed. Members go before the base destructor runs,
  // so leaving the stop to Thread would let execute() use a dead function object.
  ~FnThread() override { terminateAndWait(); }

  using Thread::checkSuspended;
  using Thread::synchronize;

 protected:
  void execute() override { body_(*this); }

 private:
  Body body_;
};

// Runs until asked to stop, pausing where it may.
void spin(FnThread& t, std::atomic<long>& counter) {
  // Both checks are made on each round: checkSuspended() is the only place where the work can
  // park, and terminated() the only way out of the loop.
  while (!t.terminated()) {
    t.checkSuspended();
    ++counter;
  }
}

TEST(Thread, IsCreatedSuspendedAndRunsOnResume) {
  HeadlessMainLoop loop;
  std::atomic<bool> ran{false};
  FnThread t(loop, [&](FnThread&) { ran = true; });
  EXPECT_FALSE(t.started());
  // Waiting on a thread that was never resumed must return at once; if it blocked, this test would
  // hang here, as resume() comes later.
  t.waitFor();  // nothing to wait for yet
  EXPECT_FALSE(ran);
  t.resume();
  t.waitFor();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(t.finished());
  // A thread object runs once; resuming it after its work has ended is an error, not a restart.
  EXPECT_THROW(t.resume(), std::logic_error);
}

TEST(Thread, WorkSeesTheTerminateRequest) {
  HeadlessMainLoop loop;
  std::atomic<long> counter{0};
  std::atomic<bool> stoppedByRequest{false};
  FnThread t(loop, [&](FnThread& self) {
    spin(self, counter);
    stoppedByRequest = self.terminated();
  });
  t.resume();
  while (counter < 100) std::this_thread::yield();
  EXPECT_FALSE(t.finished());  // it only ends when asked
  t.terminate();
  t.waitFor();
  EXPECT_TRUE(stoppedByRequest);
}

TEST(Thread, EndHandlerRunsOnTheMainLoopThreadAfterTheWork) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;
  std::thread::id handlerThread;
  bool finishedInHandler = false;
  bool ended = false;  // main thread only, unlike the log while the work runs
  FnThread t(loop, [&](FnThread&) { log.push_back("work"); });
  t.setOnTerminate([&](Thread& self) {
    handlerThread = std::this_thread::get_id();
    finishedInHandler = self.finished();
    log.push_back("end");
    ended = true;
  });
  t.resume();
  EXPECT_TRUE(loop.runUntil([&] { return ended; }, kLimit));
  EXPECT_EQ(log, (std::vector<std::string>{"work", "end"}));
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  EXPECT_TRUE(finishedInHandler);
}

TEST(Thread, FreeOnTerminateDeletesItselfAfterItsEndHandler) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;

  // Needs no stopping destructor of its own, because execute() is empty and touches no member. The
  // destructor only logs the moment of deletion.
  class Tracked : public Thread {
   public:
    Tracked(MainLoop& loop, std::vector<std::string>& log) : Thread(loop), log_(log) {}
    ~Tracked() override { log_.push_back("deleted"); }

   protected:
    void execute() override {}

   private:
    std::vector<std::string>& log_;
  };

  // From resume() on, the object deletes itself, so the test neither deletes it nor touches the
  // pointer again. The log outlives it and holds the evidence.
  auto* t = new Tracked(loop, log);
  t->setFreeOnTerminate(true);
  t->setOnTerminate([&](Thread&) { log.push_back("end"); });
  t->resume();
  EXPECT_TRUE(loop.runUntil([&] { return log.size() == 2; }, kLimit));
  EXPECT_EQ(log, (std::vector<std::string>{"end", "deleted"}));
}

TEST(Thread, EndHandlerOfADeletedThreadDoesNotRun) {
  HeadlessMainLoop loop;
  bool handlerRan = false;
  auto t = std::make_unique<FnThread>(loop, [](FnThread&) {});
  t->setOnTerminate([&](Thread&) { handlerRan = true; });
  t->resume();
  t->waitFor();
  // waitFor() has ended the work without running the handler, so the object is destroyed while its
  // handler is still waiting in the loop. Pumping the loop next must skip that handler.
  t.reset();  // its end handler is queued but not run yet
  loop.processPendingMessages();
  EXPECT_FALSE(handlerRan);
}

TEST(Thread, SuspendPausesTheWorkUntilResume) {
  HeadlessMainLoop loop;
  std::atomic<long> counter{0};
  FnThread t(loop, [&](FnThread& self) { spin(self, counter); });
  t.resume();
  while (counter < 100) std::this_thread::yield();
  // The count is read right after this call, so suspend() has to return only once the work is
  // parked. A mere request would let the counter move past atPause.
  t.suspend();
  EXPECT_TRUE(t.paused());
  const long atPause = counter;
  std::this_thread::yield();
  EXPECT_EQ(counter, atPause);  // parked: the counter cannot move
  t.resume();
  while (counter < atPause + 100) std::this_thread::yield();
  t.suspend();
  // No resume() comes before this. The parked checkSuspended() must return on the request, after
  // which spin() sees terminated() and leaves its loop.
  t.terminate();  // wakes the paused work so it can end
  t.waitFor();
  EXPECT_TRUE(t.finished());
}

TEST(Thread, WaitForServesSynchronizeButRunsNothingElse) {
  HeadlessMainLoop loop;
  std::vector<std::string> log;
  FnThread t(loop, [&](FnThread& self) {
    // Queued before the blocking call, yet it must run after it: waitFor() serves only
    // synchronize(), and the posted call stays queued until processPendingMessages().
    loop.post([&] { log.push_back("posted"); });
    self.synchronize([&] { log.push_back("synchronized"); });
  });
  t.setOnTerminate([&](Thread&) { log.push_back("end"); });
  t.resume();
  t.waitFor();  // would deadlock if waiting did not serve the blocking call
  EXPECT_EQ(log, (std::vector<std::string>{"synchronized"}));
  loop.processPendingMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"synchronized", "posted", "end"}));
}

TEST(Thread, ExceptionFromTheWorkIsKeptForTheEndHandler) {
  HeadlessMainLoop loop;
  std::string message;
  FnThread t(loop, [](FnThread&) { throw std::runtime_error("out of memory"); });
  t.setOnTerminate([&](Thread& self) {
    try {
      // The exception crossed from the worker to the loop's thread as a stored pointer; rethrowing
      // it is the way to get at its type and text.
      std::rethrow_exception(self.fatalException());
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
  });
  t.resume();
  EXPECT_TRUE(loop.runUntil([&] { return !message.empty(); }, kLimit));
  EXPECT_EQ(message, "out of memory");
}

TEST(Thread, RunsOneStepBelowTheCallersPriority) {
  HeadlessMainLoop loop;
  const int mine = getpriority(PRIO_PROCESS, gettid());
  // 19 is the highest nice value, so mine + 1 could not be reached and the comparison below would
  // fail.
  if (mine >= 19) GTEST_SKIP() << "already at the lowest priority";
  // Lies outside the nice range of -20 to 19, so work that never ran cannot pass for a match.
  int theirs = -100;
  FnThread lower(loop, [&](FnThread&) { theirs = getpriority(PRIO_PROCESS, gettid()); });
  lower.resume();
  lower.waitFor();
  EXPECT_EQ(theirs, mine + 1);

  FnThread normal(loop, [&](FnThread&) { theirs = getpriority(PRIO_PROCESS, gettid()); });
  // Set before resume(), so it is in force when the work reads its own priority.
  normal.setLowerPriority(false);
  normal.resume();
  normal.waitFor();
  EXPECT_EQ(theirs, mine);
}

TEST(Thread, WithoutAnyMainLoopAnEndHandlerIsRefused) {
  // The app loop is a process-wide setting. If another test left one set, the refusal below would
  // not happen, so the test ends here in that case.
  ASSERT_EQ(MainLoop::app(), nullptr);
  std::atomic<bool> ran{false};
  FnThread plain([&](FnThread&) { ran = true; });
  plain.resume();  // no end handler: no loop needed
  plain.waitFor();
  EXPECT_TRUE(ran);

  FnThread withHandler([](FnThread&) {});
  withHandler.setOnTerminate([](Thread&) {});
  // The refusal comes at resume() and not when the handler is set, so the caller learns of it
  // before any work starts.
  EXPECT_THROW(withHandler.resume(), std::logic_error);
}

TEST(Thread, DefaultConstructedThreadUsesTheAppLoop) {
  HeadlessMainLoop loop;
  MainLoop::setApp(&loop);
  bool ended = false;
  FnThread t([](FnThread&) {});
  t.setOnTerminate([&](Thread&) { ended = true; });
  t.resume();
  EXPECT_TRUE(loop.runUntil([&] { return ended; }, kLimit));
  // The loop is local to this test, so the global pointer is cleared before it dangles; the test
  // before this one also relies on finding none set.
  MainLoop::setApp(nullptr);
}

// Its work uses nothing of a subclass, so the base destructor alone may stop it.
class BareSpinner : public Thread {
 public:
  using Thread::Thread;
  // Static, because the test reads the flags after the object has been destroyed.
  static inline std::atomic<bool> running{false};
  static inline std::atomic<bool> sawTerminate{false};

 protected:
  void execute() override {
    running = true;
    while (!terminated()) std::this_thread::yield();
    sawTerminate = true;
  }
};

TEST(Thread, DestroyingARunningThreadStopsAndJoinsIt) {
  HeadlessMainLoop loop;
  {
    BareSpinner t(loop);
    // The test then waits for running, so the destructor meets work that is already inside its
    // loop and not a thread still starting up.
    t.resume();
    while (!BareSpinner::running) std::this_thread::yield();
  }
  // The flag is the last thing the work sets. Finding it true right after the scope shows that the
  // destructor both asked for the stop and waited for the end.
  EXPECT_TRUE(BareSpinner::sawTerminate);
}

}  // namespace
}  // namespace qd
