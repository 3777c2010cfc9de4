// The pattern editor's rules and its search on a worker thread, with a real cube list on a
// headless main loop.
#include "patterns/PatternEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "list/CubeList.h"
#include "list/ListTestSupport.h"
#include "patterns/PatSearch.h"
#include "patterns/PatternCheck.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

// Drives a PatternEditor through its click handlers and checks its getters and the cubes that land
// in a real CubeList. A typical test paints boxes, starts the run with RunPatButtonClick and pumps
// the headless loop through finish() until running() turns false; only then are the final results
// read. Found cubes are judged by cubeShows and IsIsomorphic, not just by the editor's own
// counters. The loop, list and editor are fresh for each test, while the cube tables are set up
// once for the suite.
class PatternEditorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }

  // Needs nine digits in row order and goes through the same two calls as a user: pick a type,
  // then click a cell. "112112112" gives cells 0 and 1 type 1 and cell 2 type 2, row after row.
  // The type of the last digit stays selected afterwards.
  void paint(int box, const char* cells) {
    for (int k = 0; k < 9; ++k) {
      editor.PatShapeMouseDown(cells[k] - '0');
      editor.PatCellMouseDown(box, k);
    }
  }
  // Waits by running the main loop, with 60 seconds as the limit. Callers assert the result, so a
  // search that does not end fails there and its half-finished list is not examined.
  bool finish() {
    return loop.runUntil([this] { return !editor.running(); }, std::chrono::seconds(60));
  }

  HeadlessMainLoop loop;
  ScriptedUi ui;
  test::RecordingDrivers drivers;  // outlives the list, which frees its entries' searches
  CubeList list{ui, loop};
  // Members are destroyed in reverse order, so the editor goes first, while the list and loop it
  // was built on still exist. Keep it declared last.
  PatternEditor editor{list, loop};
};

TEST_F(PatternEditorTest, StartsWithEveryCellEmptyEveryFaceCheckedAndType1Selected) {
  EXPECT_EQ(editor.selectedType(), 1);
  for (int box = 0; box < kPatternBoxes; ++box) {
    EXPECT_EQ(editor.allState(box), CheckState::Checked);
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(editor.cellType(box, k), 6);
      EXPECT_EQ(editor.cellColor(box, k), colorScheme[kFreeColorIndex]);
    }
    for (int f = 0; f < 6; ++f) EXPECT_TRUE(editor.faceChecked(f, box));
  }
  EXPECT_FALSE(editor.continuous);
  EXPECT_FALSE(editor.findGenerators);
  EXPECT_EQ(editor.runButtonCaption(), "Start Search");
}

TEST_F(PatternEditorTest, CellsTakeTheSelectedTypeAndClearingGivesType6InGray) {
  editor.PatShapeMouseDown(4);
  editor.PatCellMouseDown(2, 5);
  EXPECT_EQ(editor.cellType(2, 5), 4);
  EXPECT_EQ(editor.cellColor(2, 5), 0xFF0000u);  // blue
  // The refused type 7 must not disturb the selection, which is why 4 is read back next.
  EXPECT_THROW(editor.PatShapeMouseDown(7), std::out_of_range);
  EXPECT_EQ(editor.selectedType(), 4);
  editor.PatClearClick();
  for (int box = 0; box < kPatternBoxes; ++box)
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(editor.cellType(box, k), 6);
      EXPECT_EQ(editor.cellColor(box, k), 0x808080u);
    }
}

TEST_F(PatternEditorTest, TheAllBoxFollowsTheFaceBoxesAndLeadsThem) {
  // Face boxes: none checked -> unchecked, all six -> checked, else grayed.
  editor.CheckBoxOnClick(F, 1, false);
  EXPECT_EQ(editor.allState(1), CheckState::Grayed);
  // With F already off, these four leave B as the one checked face, so the state is still mixed.
  // Clearing B next is what turns it to unchecked.
  for (int f : {U, R, D, L}) editor.CheckBoxOnClick(f, 1, false);
  EXPECT_EQ(editor.allState(1), CheckState::Grayed);
  editor.CheckBoxOnClick(B, 1, false);
  EXPECT_EQ(editor.allState(1), CheckState::Unchecked);
  editor.CheckBoxOnClick(R, 1, true);
  EXPECT_EQ(editor.allState(1), CheckState::Grayed);
  EXPECT_EQ(editor.allState(0), CheckState::Checked) << "another box changed";

  const struct {
    CheckState clickedTo;
    bool faceRBefore;
    bool allFacesAfter;
    CheckState after;
  } cases[] = {
      {CheckState::Unchecked, true, false, CheckState::Unchecked},
      {CheckState::Checked, true, true, CheckState::Checked},
      // Grayed with no face checked means all; grayed with some leaves them.
      {CheckState::Grayed, false, true, CheckState::Checked},
  };
  for (const auto& c : cases) {
    // Box 3 is reused by all cases, so every face is set again here: all off, except R when the
    // case asks for it.
    for (int f = 0; f < 6; ++f) editor.CheckBoxOnClick(f, 3, f == R && c.faceRBefore);
    editor.CheckBoxAOnClick(3, c.clickedTo);
    EXPECT_EQ(editor.allState(3), c.after);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(editor.faceChecked(f, 3), c.allFacesAfter) << f;
  }
  // This case stands outside the table because its faces end up different: R stays on and the
  // others off, while allFacesAfter holds one value for all six.
  for (int f = 0; f < 6; ++f) editor.CheckBoxOnClick(f, 3, f == R);
  editor.CheckBoxAOnClick(3, CheckState::Grayed);
  EXPECT_EQ(editor.allState(3), CheckState::Grayed);
  EXPECT_TRUE(editor.faceChecked(R, 3));
  EXPECT_FALSE(editor.faceChecked(U, 3));
}

TEST_F(PatternEditorTest, TheSearchAddsEveryMatchToTheListAndGivesTheControlsBack) {
  paint(0, "111111111");
  paint(1, "121212121");
  paint(2, "112112112");
  int notices = 0;
  editor.cubeAdded = [&] { ++notices; };
  editor.RunPatButtonClick();
  EXPECT_TRUE(editor.running());
  EXPECT_EQ(editor.runButtonCaption(), "Stop Search");
  EXPECT_FALSE(editor.patternControlsEnabled());
  // The empty boxes 4 and 5 are switched off, and stay so.
  for (int box : {3, 4}) {
    EXPECT_EQ(editor.allState(box), CheckState::Unchecked);
    for (int f = 0; f < 6; ++f) EXPECT_FALSE(editor.faceChecked(f, box));
  }
  ASSERT_TRUE(finish());
  EXPECT_EQ(editor.runButtonCaption(), "Start Search");
  EXPECT_TRUE(editor.patternControlsEnabled());
  EXPECT_EQ(editor.allState(3), CheckState::Unchecked);

  // At least two cubes are needed, or the pairwise comparison below would have nothing to compare.
  ASSERT_GT(list.count(), 1);
  EXPECT_EQ(notices, list.count());
  EXPECT_EQ(editor.cubesAdded(), list.count());
  const PatternSet set = editor.patternSet();
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    EXPECT_TRUE(test::cubeShows(e.facelets, set));
    EXPECT_TRUE(e.name.empty());
    EXPECT_FALSE(e.running) << "no search without \"Find Generators\"";
    // Isomorphic cubes are left out.
    for (int j = 0; j < i; ++j) {
      // The list entry is const, so the test calls IsIsomorphic on a copy and leaves the list's
      // own cube alone.
      FaceletCube probe = e;
      EXPECT_FALSE(probe.IsIsomorphic(list.entry(j), false, false)) << i << " " << j;
    }
  }
}

TEST_F(PatternEditorTest, FindGeneratorsStartsASearchForEveryCubeAdded) {
  list.setSearchDrivers(&drivers);
  paint(0, "111111111");
  paint(1, "121212121");
  editor.findGenerators = true;
  editor.RunPatButtonClick();
  ASSERT_TRUE(finish());
  ASSERT_GT(list.count(), 1);
  EXPECT_EQ(static_cast<int>(drivers.twoPhase.size()), list.count());
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_TRUE(list.entry(i).running);
    EXPECT_FALSE(list.entry(i).showSolver) << "the row shows the generator";
  }
}

TEST_F(PatternEditorTest, TheWebServerCleanUpWaitsWhileTheSearchAdds) {
  int cleanups = 0;
  list.webServerCleanup = [&](CubeList&) { ++cleanups; };
  paint(0, "111111111");
  paint(1, "121212121");
  editor.RunPatButtonClick();
  ASSERT_TRUE(finish());
  ASSERT_GT(list.count(), 1);
  EXPECT_EQ(cleanups, 0);
  // A check of the count alone would also pass if the hook had been dropped for good. So it must
  // be non-empty again, and one add by hand must take the count from 0 to 1.
  ASSERT_TRUE(list.webServerCleanup) << "the clean-up is back for other adds";
  list.AddCube(FaceletCube("R U"), false, false, false, 0, false);
  EXPECT_EQ(cleanups, 1);
}

TEST_F(PatternEditorTest, WithAllBoxesClearedTheSearchEndsWithoutResults) {
  editor.RunPatButtonClick();
  ASSERT_TRUE(finish());
  EXPECT_TRUE(list.empty());
  for (int box = 0; box < kPatternBoxes; ++box)
    EXPECT_EQ(editor.allState(box), CheckState::Unchecked);
}

TEST_F(PatternEditorTest, AnIsomorphicCubeInTheListKeepsTheSolvedCubeOut) {
  paint(0, "333333333");
  // One uniform box is matched by the solved cube alone, and that cube is already listed. The
  // count therefore stays 1, and cubesAdded() stays 0 because it does not include cubes added by
  // hand.
  list.AddCube(FaceletCube(), false, false, false, 0, false);
  editor.RunPatButtonClick();
  ASSERT_TRUE(finish());
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(editor.cubesAdded(), 0);
}

TEST_F(PatternEditorTest, StopEndsTheRunAndKeepsTheCubesAlreadyAdded) {
  paint(0, "123456123");
  paint(1, "123456321");
  editor.RunPatButtonClick();
  // Waiting for five cubes makes sure that the stop hits a run which is already delivering.
  ASSERT_TRUE(loop.runUntil([this] { return list.count() >= 5; }, std::chrono::seconds(60)));
  editor.RunPatButtonClick();  // "Stop Search"
  // The loop is not pumped between the click and this read, so a cube added while finish() runs
  // shows up as a difference.
  const int atStop = list.count();
  ASSERT_TRUE(finish());
  EXPECT_EQ(list.count(), atStop) << "a cube was added after the stop";
  EXPECT_EQ(editor.cubesAdded(), atStop);
  EXPECT_EQ(editor.runButtonCaption(), "Start Search");
}

TEST_F(PatternEditorTest, AWorkerStillRunningIsStoppedWhenTheEditorGoes) {
  auto own = std::make_unique<PatternEditor>(list, loop);
  for (int k = 0; k < 9; ++k) {
    // Gives the types 1 to 6 and then 1 to 3, the same box as "123456123".
    own->PatShapeMouseDown(k % 6 + 1);
    own->PatCellMouseDown(0, k);
  }
  own->RunPatButtonClick();
  ASSERT_TRUE(own->running());
  own.reset();  // must not hang nor leave the worker adding to the list
  const int count = list.count();
  // The condition is never true, so the loop is pumped for the whole 50 ms, giving a late add the
  // chance to show. The return value says nothing here and is ignored.
  loop.runUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(list.count(), count);
}

}  // namespace
}  // namespace qd
