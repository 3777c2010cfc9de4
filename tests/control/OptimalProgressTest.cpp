#include "control/OptimalProgress.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"

namespace qd {
namespace {

constexpr double kNow = 45000.0;  // days
constexpr double kSecond = 1.0 / 86400.0;

// Threads as the progress handler sees them: a thread id per entry, with fixed start distances
// and a node count per record.
class ScriptedThreads final : public OptimalThreads {
 public:
  std::optional<OptimalThreadView> threadOf(const ListEntry& entry, intptr_t thread,
                                            int record) const override {
    const auto it = threadOfEntry.find(&entry);
    if (it == threadOfEntry.end() || it->second != thread) return std::nullopt;
    return OptimalThreadView{{9, 10, 11}, 1000u * static_cast<uint64_t>(record)};
  }
  void stopOptimal(ListEntry& entry) override { stopped.push_back(entry.name); }

  std::map<const ListEntry*, intptr_t> threadOfEntry;
  std::vector<std::string> stopped;
};

class OptimalProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    list.clock = [] { return kNow; };
    list.isomorphismCheck = false;
    handler = loop.addMessageHandler([this](int msg, intptr_t wParam, intptr_t lParam) {
      if (msg == MsgOptimalProgress)
        handleOptimalProgress(list, threads, wParam, static_cast<int>(lParam));
    });
  }
  void TearDown() override { loop.removeMessageHandler(handler); }

  // An entry whose optimal search runs thread `id`, started 1.5 s ago.
  ListEntry& addSearching(const std::string& name, intptr_t id, const std::string& twoPhase = "") {
    ListEntry c;
    c.name = name;
    list.AddCube(c, false, false, false, 0, false);
    ListEntry& e = list.entry(list.count() - 1);
    e.solverManeuver = twoPhase;
    e.startTime = kNow - 2.5 * kSecond;
    e.stoppedTotal = 1.0 * kSecond;
    threads.threadOfEntry[&e] = id;
    return e;
  }
  void post(intptr_t thread, int n) { loop.postMessage(MsgOptimalProgress, thread, n); }
  void run() { loop.processPendingMessages(); }

  HeadlessMainLoop loop;
  ScriptedUi ui;
  CubeList list{ui, loop};
  ScriptedThreads threads;
  MainLoop::HandlerId handler = 0;
};

TEST_F(OptimalProgressTest, DepthsUpToEightChangeNothingAndNineWritesTheFirstLogLine) {
  ListEntry& e = addSearching("a", 1);
  for (int n = 1; n <= 8; ++n) post(1, n);
  run();
  EXPECT_EQ(e.searchLog, "");
  EXPECT_EQ(e.optimalManeuver, "Status: Not Running");

  post(1, 9);
  run();
  EXPECT_EQ(e.searchLog, "Pruning Table Start Values: 9 10 11\rdepth 08: 1.5 s  nodes: 8000");
  EXPECT_EQ(e.optimalManeuver, "Status: Searching depth 9...");

  post(1, 10);
  post(1, 10);  // a resumed search reports the same depth again: one line per depth
  run();
  EXPECT_EQ(e.searchLog,
            "Pruning Table Start Values: 9 10 11\rdepth 08: 1.5 s  nodes: 8000"
            "\rdepth 09: 1.5 s  nodes: 9000");
  EXPECT_EQ(e.optimalManeuver, "Status: Searching depth 10...");
}

TEST_F(OptimalProgressTest, OnlyTheEntryRunningTheSendingThreadIsUpdated) {
  ListEntry& a = addSearching("a", 1);
  ListEntry& b = addSearching("b", 2);
  ListEntry& done = addSearching("done", 3);
  done.optimalManeuver = "R U  (2f*)";  // no status text: nothing to update
  post(2, 12);
  post(3, 12);
  post(99, 12);  // a thread no entry runs any more
  run();
  EXPECT_EQ(a.searchLog, "");
  EXPECT_EQ(a.optimalManeuver, "Status: Not Running");
  EXPECT_EQ(b.optimalManeuver, "Status: Searching depth 12...");
  EXPECT_EQ(done.optimalManeuver, "R U  (2f*)");
  EXPECT_EQ(done.searchLog, "");
}

TEST_F(OptimalProgressTest, ReachingTheTwoPhaseLengthProvesItOptimalAndStopsTheSearch) {
  const std::string twoPhase = "U R2 F' D L2 B U' R F2 D' L B2 U R' F D2 L' B  (18f)";
  ListEntry& e = addSearching("p", 5, twoPhase);
  post(5, 17);
  run();
  EXPECT_EQ(e.optimalManeuver, "Status: Searching depth 17...");
  EXPECT_TRUE(threads.stopped.empty());

  post(5, 18);
  run();
  EXPECT_EQ(e.optimalManeuver, "U R2 F' D L2 B U' R F2 D' L B2 U R' F D2 L' B  (18f*)");
  EXPECT_EQ(threads.stopped, std::vector<std::string>{"p"});
  EXPECT_NE(e.searchLog.find("\rdepth 17: "), std::string::npos);
}

TEST_F(OptimalProgressTest, ASolutionIsLoggedAndLeavesTheStatusToTheEndHandler) {
  ListEntry& e = addSearching("s", 7, "R U  (2f)");
  e.optimalManeuver = "Status: Searching depth 17...";
  post(7, 116);  // a solution of 17 moves
  run();
  EXPECT_EQ(e.searchLog, "Pruning Table Start Values: 9 10 11\rdepth 17: 1.5 s  nodes: 17000");
  EXPECT_EQ(e.optimalManeuver, "Status: Searching depth 17...");
  EXPECT_TRUE(threads.stopped.empty());
}

TEST_F(OptimalProgressTest, AnUnreadableTwoPhaseLengthIsReportedAndTheMessageDropped) {
  ListEntry& e = addSearching("x", 4, "R U  (twof)");
  addSearching("y", 4);  // same thread id: would be next, but the message is dropped
  post(4, 10);
  run();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_NE(ui.messages()[0].find("'two'"), std::string::npos) << ui.messages()[0];
  EXPECT_EQ(ui.calls()[0].title, "Error");
  EXPECT_EQ(e.optimalManeuver, "Status: Not Running");
  EXPECT_EQ(list.entry(1).searchLog, "");
}

TEST(DepthLabelTest, HasAtLeastTwoDigits) {
  EXPECT_EQ(depthLabel(8), "depth 08: ");
  EXPECT_EQ(depthLabel(17), "depth 17: ");
}

}  // namespace
}  // namespace qd
