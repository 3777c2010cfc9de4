#include "control/RunSetup.h"

#include <gtest/gtest.h>

#include <functional>

#include "cube/CubeDefs.h"
#include "list/ListTestSupport.h"
#include "list/RowCommands.h"
#include "platform/Messages.h"

namespace qd::test {
namespace {

class RunSetupTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    list.setSearchDrivers(&drivers);
    list.clock = [] { return 44000.5; };
  }
  // A selected entry whose two-phase maneuver has `length` moves (31: none yet).
  ListEntry& addEntry(const std::string& name, int length = 31, bool selected = true) {
    add(cubeOf("", name));
    ListEntry& e = list.entry(list.count() - 1);
    e.twoPhaseLength = length;
    e.selected = selected;
    return e;
  }
};

TEST_F(RunSetupTest, TheLengthButtonSetsTheThreshold) {
  const struct {
    int tag;
    std::vector<std::string> started;
  } cases[] = {
      {0, {"startTwoPhasePass l5", "startTwoPhasePass l20", "startTwoPhasePass l21"}},
      {19, {"startTwoPhasePass l20", "startTwoPhasePass l21"}},
      {20, {"startTwoPhasePass l21"}},
  };
  for (const auto& c : cases) {
    list.ClearList(false);
    drivers.log.clear();
    addEntry("l5", 5);
    addEntry("l20", 20);
    addEntry("l21", 21);
    StartManSetupForm form(list);
    form.show();
    form.optimalChecked = false;
    form.setLengthButton(c.tag);
    const StartSelectedResult r = form.OKClick();
    EXPECT_FALSE(form.visible);
    EXPECT_EQ(r.started, static_cast<int>(c.started.size())) << "tag " << c.tag;
    std::vector<std::string> starts;
    for (const std::string& line : drivers.log)
      if (line.starts_with("start")) starts.push_back(line);
    EXPECT_EQ(starts, c.started) << "tag " << c.tag;
    for (int i = 0; i < list.count(); ++i) {
      const bool wanted = std::find(c.started.begin(), c.started.end(),
                                    "startTwoPhasePass " + list.entry(i).name) != c.started.end();
      EXPECT_EQ(list.entry(i).running, wanted) << list.entry(i).name;
    }
  }
}

TEST_F(RunSetupTest, RefusesWhileASelectedCubeRunsOrWhenThereAreMoreThan500) {
  addEntry("a");
  addEntry("b").running = true;
  StartSelectedResult r = StartSearchForSelected(list, false, 0);
  EXPECT_EQ(r.outcome, StartSelectedOutcome::AlreadyRunning);
  EXPECT_EQ(ui.messages(),
            std::vector<std::string>{std::string(messageText(Message::kSearchAlreadyRunning))});
  EXPECT_EQ(ui.calls().back().title, "Error");

  list.entry(1).running = false;
  for (int i = 0; i < 598; ++i) addEntry("n" + std::to_string(i));
  ui.clearCalls();
  r = StartSearchForSelected(list, true, 0);
  EXPECT_EQ(r.outcome, StartSelectedOutcome::TooMany);
  EXPECT_EQ(ui.messages(),
            std::vector<std::string>{std::string(messageText(Message::kTooManySearches))});
  EXPECT_TRUE(drivers.log.empty());
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.entry(i).running);

  // Exactly 500 is allowed.
  for (int i = 500; i < list.count(); ++i) list.entry(i).selected = false;
  r = StartSearchForSelected(list, false, 0);
  EXPECT_EQ(r.outcome, StartSelectedOutcome::Started);
  EXPECT_EQ(r.started, 500);
}

TEST_F(RunSetupTest, SkipsProvenOptimalAndExhaustedCubesAndUnselectedOnes) {
  addEntry("proven").optimalManeuver = "R U  (2f*)";
  addEntry("idle", 31, false);
  addEntry("plain");
  drivers.exhausted = true;
  const StartSelectedResult r = StartSearchForSelected(list, false, 0);
  EXPECT_EQ(r.started, 0);
  // The two-phase search was made, found exhausted, and left idle.
  EXPECT_EQ(drivers.log, std::vector<std::string>{"createTwoPhase plain"});
  EXPECT_FALSE(list.entry(2).running);
  EXPECT_EQ(list.entry(2).savedFacelets, list.entry(2).facelets);
}

TEST_F(RunSetupTest, TheOptimalSolverIsCreatedOnceAndResumedAfterwards) {
  ListEntry& e = addEntry("o");
  e.facelets = ListEntry("R U F").facelets;
  StartSearchForSelected(list, true, 0);
  EXPECT_TRUE(e.optimal);
  EXPECT_TRUE(e.running);
  EXPECT_EQ(e.startTime, 44000.5);
  EXPECT_EQ(e.optimalSavedFacelets, e.facelets);
  EXPECT_EQ(display.glyphs, (std::vector<std::pair<int, bool>>{{0, true}}));

  e.running = false;  // the search ended
  StartSearchForSelected(list, true, 0);
  EXPECT_EQ(drivers.log, (std::vector<std::string>{"createOptimal o", "startOrResumeOptimal o",
                                                   "startOrResumeOptimal o"}));
}

// Several optimal searches started together share the cores; one started alone may take them.
TEST_F(RunSetupTest, OptimalSearchesStartedTogetherAreMarkedAsSeveral) {
  addEntry("a").facelets = ListEntry("R U F").facelets;
  addEntry("b").facelets = ListEntry("L D").facelets;
  StartSearchForSelected(list, true, 0);
  EXPECT_EQ(drivers.startedAmongSeveral, (std::vector<bool>{true, true}));
  EXPECT_FALSE(drivers.severalOptimal);  // only while they start

  for (int i = 0; i < 2; ++i) list.entry(i).running = false;
  list.entry(1).selected = false;
  drivers.startedAmongSeveral.clear();
  StartSearchForSelected(list, true, 0);
  EXPECT_EQ(drivers.startedAmongSeveral, (std::vector<bool>{false}));
}

TEST_F(RunSetupTest, StopAsksTheRunningSolverOfEachSelectedCube) {
  ListEntry& opt = addEntry("opt");
  ListEntry& two = addEntry("two");
  ListEntry& other = addEntry("other", 31, false);
  drivers.createOptimal(opt);
  drivers.createTwoPhase(two);
  drivers.createTwoPhase(other);
  drivers.log.clear();
  opt.running = opt.optimal = true;
  two.running = other.running = true;
  StopSearchForSelectedCubes(list);
  EXPECT_EQ(drivers.log, (std::vector<std::string>{"stopOptimal opt", "stopTwoPhase two"}));
  EXPECT_EQ(display.glyphs, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}}));
  // Only a request: the end handlers clear the flags.
  EXPECT_TRUE(opt.running);
}

// However an optimal search was stopped (row button or Run menu) and however it is resumed, the
// time it stood still is counted once and only once.
TEST_F(RunSetupTest, AnOptimalSearchPausedAndResumedCountsThePause) {
  const auto rowButton = [this] { ToggleSearch(list, 0); };
  const auto stopMenu = [this] { StopSearchForSelectedCubes(list); };
  const auto startMenu = [this] { StartSearchForSelected(list, true, 0); };
  const struct {
    const char* name;
    std::function<void()> stop, resume;
  } cases[] = {
      {"row stop, row resume", rowButton, rowButton},
      {"menu stop, row resume", stopMenu, rowButton},
      {"row stop, menu resume", rowButton, startMenu},
      {"menu stop, menu resume", stopMenu, startMenu},
  };
  for (const auto& c : cases) {
    list.ClearList(false);
    ListEntry& e = addEntry("o");
    e.optimal = true;
    double now = 100;
    list.clock = [&now] { return now; };
    ToggleSearch(list, 0);
    ASSERT_TRUE(e.running) << c.name;
    now = 101;
    c.stop();
    EXPECT_EQ(e.stopTime, 101) << c.name;
    e.running = false;  // the search's end handler
    now = 103.5;
    c.resume();
    EXPECT_TRUE(e.running) << c.name;
    EXPECT_EQ(e.startTime, 100) << c.name;
    EXPECT_EQ(e.stoppedTotal, 2.5) << c.name;
  }
}

}  // namespace
}  // namespace qd::test
