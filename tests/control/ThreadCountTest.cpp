#include "control/ThreadCount.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace qd {
namespace {

TEST(ThreadCountTest, CountsEveryThreadOfTheProcess) {
  // A runtime that starts a thread of its own with the first one the program starts (as
  // ThreadSanitizer does) has it running before the count is taken.
  std::thread([] {}).join();
  const int before = processThreadCount();
  EXPECT_GE(before, 1);
  std::promise<void> release;
  std::promise<void> running;
  std::thread worker([&] {
    running.set_value();
    release.get_future().wait();
  });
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
