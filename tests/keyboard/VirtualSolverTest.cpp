// The "Virtual Cube Solver" steps on a fake clock: which action runs at which time, the typed
// keys, the intervals, the stop, and what happens without keys or without a cube.
#include "keyboard/VirtualSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/KeyboardFakes.h"
#include "keyboard/KeyboardOutput.h"
#include "platform/ScriptedUi.h"

namespace qd {
namespace {

class VirtualSolverTest : public testing::Test {
 protected:
  void SetUp() override {
    solver.setKeyboard(&keyboard);
    sender.clock = &loop.now;
  }

  VirtualSolverHooks hooks() {
    VirtualSolverHooks h;
    h.setScanFace = [this](int face) { log("face " + std::to_string(face)); };
    h.scan = [this] { log("scan"); };
    h.solveScannedCube = [this] {
      log("solve");
      // The solved cube is in the list by the time the solution is typed.
      if (solvedManeuver) maneuver = solvedManeuver;
    };
    h.lastSolverManeuver = [this] { return maneuver; };
    return h;
  }
  void log(const std::string& what) {
    flushKeys();
    events.push_back(std::to_string(loop.now) + " " + what);
  }
  // The keys typed since the last entry, as the letters they are (none of them is shifted),
  // at the time of the last one.
  void flushKeys() {
    std::string keys;
    for (int e : sender.events)
      if (e > 0) keys += static_cast<char>(e - 'A' + 'a');
    if (!keys.empty()) events.push_back(std::to_string(sender.times.back()) + " keys " + keys);
    sender.events.clear();
    sender.times.clear();
  }
  std::vector<std::string> run(int64_t ms) {
    loop.advance(ms);
    flushKeys();
    return std::exchange(events, {});
  }

  test::RecordingKeySender sender;
  test::FakeLoop loop;
  test::FakeClock clock{loop.now};
  KeyboardOutput keyboard{sender, &loop, clock};
  ScriptedUi ui;
  std::optional<std::string> maneuver;
  std::optional<std::string> solvedManeuver;
  std::vector<std::string> events;
  VirtualSolver solver{loop, ui, hooks()};
};

TEST_F(VirtualSolverTest, ScansSixFacesTurningBetweenThemThenSolvesAndTypesTheSolution) {
  solvedManeuver = "U R2 F'  (3f)";
  solver.BVirtualSolverClick();
  EXPECT_TRUE(solver.timerEnabled());
  EXPECT_EQ(solver.timerInterval(), 2000);
  // The keys are typed 10 ms apart, each after its wait: "aaa" ends 30 ms after its scan. The
  // timer is set anew after steps 0, 5 and 6 only, and then counts from the end of the step.
  const std::vector<std::string> expected = {
      "0 face 5",
      "2000 scan",
      "2030 keys aaa",
      "2630 scan",
      "2660 keys aaa",
      "3230 scan",
      "3260 keys aaa",
      "3830 scan",
      "3860 keys yyy",
      "4430 scan",
      "4450 keys yy",
      "5030 scan",
      "5070 keys yyya",
      "5170 solve",
      // The solution's move keys, 20 ms apart: U "j", R2 "ii", F' "g"; the comment types nothing.
      "7650 keys jiig",
  };
  EXPECT_EQ(run(20000), expected);
  EXPECT_EQ(loop.intervals, (std::vector<int>{2000, 600, 100, 2400}));
  EXPECT_FALSE(solver.timerEnabled());
  EXPECT_EQ(loop.activeTimers(), 0u);
  EXPECT_EQ(solver.step(), 8);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(VirtualSolverTest, WithAnEmptyListNothingIsTypedAndTheStepsStop) {
  solver.BVirtualSolverClick();
  const std::vector<std::string> events = run(60000);
  ASSERT_EQ(events.size(), 14u);
  EXPECT_EQ(events.back(), "5170 solve");
  EXPECT_FALSE(solver.timerEnabled());
  // A stray event after the end does nothing.
  solver.StepTimerTimer();
  EXPECT_TRUE(run(1000).empty());
}

TEST_F(VirtualSolverTest, ASecondClickStartsAgainFromTheFirstStep) {
  maneuver = "B' ";
  solver.BVirtualSolverClick();
  run(3000);  // steps 0 and 1
  ASSERT_EQ(solver.step(), 2);
  solver.BVirtualSolverClick();
  EXPECT_EQ(solver.step(), 0);
  EXPECT_EQ(loop.activeTimers(), 1u);
  const std::vector<std::string> again = run(20000);
  ASSERT_GE(again.size(), 3u);
  EXPECT_EQ(again[0], "3000 face 5");
  EXPECT_EQ(again[1], "5000 scan");
  EXPECT_EQ(again.back(), "10590 keys o");
}

// Typing lets pending events run, a timer event among them: that event takes the next step,
// it does not do the running one again.
TEST_F(VirtualSolverTest, AStepStartedWhileAnotherRunsIsTheNextOne) {
  int scans = 0;
  VirtualSolver* self = nullptr;
  VirtualSolverHooks h = hooks();
  h.scan = [&] {
    // The third scan gets a timer event delivered in the middle of its step.
    if (++scans == 3) self->StepTimerTimer();
  };
  h.solveScannedCube = [] {};
  VirtualSolver nested(loop, ui, h);
  self = &nested;
  nested.setKeyboard(&keyboard);
  nested.BVirtualSolverClick();
  loop.advance(20000);
  EXPECT_EQ(scans, 6);
  EXPECT_EQ(nested.step(), 8);
  // Every step ran once: the turns "yyy" of step 3 are there, and no "aaa" twice too many.
  int a = 0, y = 0;
  for (int e : sender.events) {
    a += e == 'A';
    y += e == 'Y';
  }
  EXPECT_EQ(a, 10);
  EXPECT_EQ(y, 8);
  EXPECT_FALSE(nested.timerEnabled());
}

TEST_F(VirtualSolverTest, WithoutKeysItSaysWhyAndStartsNothing) {
  sender.reason = "No X display is reachable.";
  solver.BVirtualSolverClick();
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"No X display is reachable."});
  EXPECT_FALSE(solver.timerEnabled());
  EXPECT_TRUE(run(20000).empty());

  VirtualSolver noKeyboard(loop, ui, hooks());
  noKeyboard.BVirtualSolverClick();
  EXPECT_EQ(ui.messages().size(), 2u);
  EXPECT_FALSE(noKeyboard.timerEnabled());
}

TEST_F(VirtualSolverTest, TheButtonShowsOnRequestAndStays) {
  int changes = 0;
  solver.changed = [&] { ++changes; };
  EXPECT_FALSE(solver.buttonVisible());
  solver.revealButton();
  solver.revealButton();
  EXPECT_TRUE(solver.buttonVisible());
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace qd
