/*
 * Checks that the process-wide thread count rises by one while an extra thread is parked, and that
 * an unreadable folder raises std::runtime_error.
 */
#include "control/ThreadCount.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace qd {
namespace {

TEST(ThreadCountTest, CountsEveryThreadOfTheProcess) {
  const int before = processThreadCount();
  EXPECT_GE(before, 1);
  std::promise<void> release;
  std::promise<void> running;
  std::thread worker([&] {
    running.set_value();
    release.get_future().wait();
  });
  // Counting before this signal could miss the worker.
  running.get_future().wait();
  EXPECT_EQ(processThreadCount(), before + 1);
  release.set_value();
  worker.join();
}

TEST(ThreadCountTest, AFolderThatCannotBeReadIsAnError) {
  EXPECT_THROW(threadCountIn("/proc/self/no-such-folder"), std::runtime_error);
}

}  // namespace
}  // namespace qd
