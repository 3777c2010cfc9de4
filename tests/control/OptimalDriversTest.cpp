// The optimal solver behind the list: its progress messages turned into the search log and
// status, the promotion of an optimal two-phase maneuver, and the batch command's optimal run.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "control/Autorun.h"
#include "control/ListDrivers.h"
#include "control/OptimalProgress.h"
#include "drivers/OptSearch.h"
#include "list/ListEntry.h"
#include "list/ListTestSupport.h"
#include "list/SearchDrivers.h"
#include "settings/Options.h"
#include "support/TableSetup.h"

namespace qd::test {
namespace {

// Eleven moves are its shortest solution; short enough to search in a moment, long enough for
// the log (which starts at depth 8).
constexpr char kScramble[] = "R U F D L B R' U' F' D' L'";

class OptimalDriversTest : public ListTest {
 protected:
  static void SetUpTestSuite() { ensureStandardTables(); }
  void SetUp() override {
    ListTest::SetUp();
    list.clock = [] { return 45000.0; };
    handler = loop.addMessageHandler([this](int msg, intptr_t wParam, intptr_t lParam) {
      if (msg == MsgOptimalProgress)
        handleOptimalProgress(list, listDrivers, wParam, static_cast<int>(lParam));
    });
  }
  void TearDown() override { loop.removeMessageHandler(handler); }

  ListEntry& solveOptimally(const std::string& twoPhase) {
    add(cubeOf(kScramble));
    ListEntry& e = list.entry(list.count() - 1);
    e.solverManeuver = twoPhase;
    listDrivers.createOptimal(e);
    e.startTime = list.clock();
    e.running = true;
    listDrivers.startOrResumeOptimal(e);
    EXPECT_TRUE(loop.runUntil([&] { return !e.running; }, std::chrono::minutes(5)));
    return e;
  }
  static int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  Options options;
  ListSearchDrivers listDrivers{list, loop, options};
  MainLoop::HandlerId handler = 0;
};

TEST_F(OptimalDriversTest, ProgressFillsTheSearchLogOnceForEachDepthFromEight) {
  const ListEntry& e = solveOptimally("");
  EXPECT_TRUE(e.optimalManeuver.ends_with("(11f*)")) << e.optimalManeuver;
  EXPECT_EQ(e.optimalLength, 11);
  EXPECT_TRUE(e.searchLog.starts_with("Pruning Table Start Values: ")) << e.searchLog;
  EXPECT_EQ(occurrences(e.searchLog, "depth 07: "), 0);
  for (int d = 8; d <= 11; ++d)
    EXPECT_EQ(occurrences(e.searchLog, depthLabel(d)), 1) << d << ": " << e.searchLog;
  EXPECT_EQ(occurrences(e.searchLog, "\r"), 4);
  EXPECT_TRUE(list.modified);
}

TEST_F(OptimalDriversTest, TheOptimalAutorunHandsOutTheNextCubeWhenASearchEndsAndThenStops) {
  for (const char* m : {"R U", "F D'", "L2 B", "U R2 F"}) add(cubeOf(m, m));
  Autorun autorun(list, loop, options);
  listDrivers.onSolveOver = [&](ListEntry&) { autorun.searchEnded(); };
  // One search at a time: the main thread and one thread per running search.
  options.maxAutorunThreads = 1;
  autorun.threadCount = [this] {
    int running = 0;
    for (int i = 0; i < list.count(); ++i) running += list.entry(i).running ? 1 : 0;
    return 1 + running;
  };
  autorun.StartAutomodusforOptimalSolver1Click();
  // The timer could not hand out the next cube within the test: only the ends of the searches
  // can.
  autorun.timer.setInterval(24 * 3600 * 1000);
  EXPECT_TRUE(loop.runUntil([&] { return !autorun.optimalOn(); }, std::chrono::minutes(2)));
  for (int i = 0; i < list.count(); ++i)
    EXPECT_TRUE(isProvenOptimal(list.entry(i))) << list.entry(i).optimalManeuver;
  EXPECT_FALSE(autorun.timer.enabled());
  EXPECT_EQ(autorun.autoRunIdxCaption, "");
  listDrivers.onSolveOver = nullptr;
  // The autorun runs several searches: with "Threads per optimal search" automatic, one each.
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.entry(i).optimalSearch->threads, 1);
}

TEST_F(OptimalDriversTest, AutomaticThreadsGiveEveryCoreToASearchAloneAndOneEachToSeveral) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto start = [&](ListEntry& e) {
    if (!e.optimalSearch) listDrivers.createOptimal(e);
    e.running = true;
    listDrivers.startOrResumeOptimal(e);
    const int threads = e.optimalSearch->threads;
    EXPECT_TRUE(loop.runUntil([&] { return !e.running; }, std::chrono::minutes(2)));
    return threads;
  };
  add(cubeOf("R U F'"));
  ListEntry& e = list.entry(0);
  EXPECT_EQ(start(e), cores);
  {
    const SeveralOptimalSearches several(listDrivers, true);
    EXPECT_EQ(start(e), 1);
  }
  EXPECT_EQ(start(e), cores);
  options.optimalThreads = 3;
  EXPECT_EQ(start(e), 3);
  const SeveralOptimalSearches several(listDrivers, true);
  EXPECT_EQ(start(e), 3);
}

TEST_F(OptimalDriversTest, ATwoPhaseManeuverOfTheOptimalLengthIsPromotedAndTheSearchStops) {
  std::string optimal = solveOptimally("").optimalManeuver;
  std::string twoPhase = optimal;
  twoPhase.erase(twoPhase.find('*'), 1);  // "... (11f)"
  const ListEntry& e = solveOptimally(twoPhase);
  EXPECT_EQ(e.optimalManeuver, optimal);
  EXPECT_FALSE(e.running);
  EXPECT_FALSE(e.optimalSearch->searchRunning());
}

// A search that ends by itself stands still from then on, as a stopped one does: searching on
// later counts the time in between as paused, not the time since some earlier stop (or since
// the epoch when it was never stopped).
TEST_F(OptimalDriversTest, ASearchThatEndsByItselfBeginsItsPause) {
  double now = 45000.0;
  list.clock = [&now] { return now; };
  ListEntry& e = solveOptimally("");
  ASSERT_FALSE(e.running);
  EXPECT_EQ(e.stopTime, 45000.0);
  list.clock = [] { return 45000.0; };
}

}  // namespace
}  // namespace qd::test
