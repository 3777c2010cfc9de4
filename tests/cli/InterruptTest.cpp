// Ctrl-C and SIGTERM while a command runs: the first asks it to stop, the second ends it.
#include "cli/Interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace qd::cli {
namespace {

void (*currentHandler(int sig))(int) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

TEST(InterruptScopeTest, EitherSignalAsksToStopWithoutEndingTheProgram) {
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    InterruptScope scope;
    EXPECT_FALSE(InterruptScope::seen());
    std::raise(sig);  // ends the test program when the scope does not catch it
    EXPECT_TRUE(InterruptScope::seen());
  }
  // Each scope starts afresh, and the handlers are put back when it ends.
  InterruptScope scope;
  EXPECT_FALSE(InterruptScope::seen());
}

TEST(InterruptScopeTest, TheHandlersBeforeTheScopeComeBack) {
  const auto before = currentHandler(SIGTERM);
  {
    InterruptScope scope;
    EXPECT_NE(currentHandler(SIGTERM), before);
    EXPECT_NE(currentHandler(SIGINT), SIG_DFL);
  }
  EXPECT_EQ(currentHandler(SIGTERM), before);
}

TEST(InterruptScopeDeathTest, ASecondSignalEndsTheProgram) {
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    EXPECT_EXIT(
        {
          InterruptScope scope;
          std::raise(sig);
          std::raise(sig == SIGINT ? SIGTERM : SIGINT);
          std::exit(0);
        },
        testing::KilledBySignal(sig == SIGINT ? SIGTERM : SIGINT), "");
  }
}

}  // namespace
}  // namespace qd::cli
