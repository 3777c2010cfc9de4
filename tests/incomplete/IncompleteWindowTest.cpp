// The window's logic: starting, the texts it shows, stop, close, the options it hands over
// and "Add Solutions to Main Window".
#include "incomplete/IncompleteWindow.h"

#include <gtest/gtest.h>

#include "incomplete/IncompLines.h"
#include "incomplete/IncompSupport.h"
#include "list/ListTestSupport.h"

namespace qd::test {
namespace {

// Fixture that drives a real IncompleteWindow on the list, ui and loop inherited from ListTest. A
// test sets the window's public fields, starts a search, runs the loop so that reported lines
// reach `ManInfo`, and then reads that memo. A search must be stopped and waited for before the
// window goes away.
class IncompleteWindowTest : public ListTest {
 protected:
  // Hides the base's static function of the same name, so the base's setup has to be called here
  // by hand.
  static void SetUpTestSuite() {
    ListTest::SetUpTestSuite();
    ensureIncompleteTables();
  }
  // Runs even after a failed ASSERT has left a test early, when a search may still be going. The
  // stop has to come before the wait, or the wait would last as long as the search does.
  void TearDown() override {
    window.BStopClick();
    window.waitForSearch();
  }
  // Lets the search report until `lines` lines are in the memo.
  void waitForLines(size_t lines) {
    // The loop has to run for the lines to arrive; the 60 seconds are only an upper bound.
    ASSERT_TRUE(
        loop.runUntil([&] { return window.ManInfo.size() >= lines; }, std::chrono::seconds(60)));
  }

  // Being a member of the derived class, the window is destroyed before the list, ui and loop it
  // was given.
  IncompleteWindow window{list, ui, loop};
};

TEST_F(IncompleteWindowTest, StartShowsTheModeAndTheSolutionsThenStops) {
  window.StartIncompleteSearch(incompleteCube(centresOnly()));
  EXPECT_TRUE(window.visible);
  EXPECT_TRUE(window.running());
  EXPECT_TRUE(window.stopEnabled);
  EXPECT_FALSE(window.clearEnabled);
  EXPECT_FALSE(window.twistBoxesEnabled);
  // Three heading lines, then the one-move solutions: with only centres known, each of the 6 * 3 =
  // 18 single turns is one.
  waitForLines(3 + 18);
  EXPECT_EQ(window.ManInfo[0], "Cannot use any accelerator table.");
  EXPECT_EQ(window.ManInfo[1], "computation started...");
  EXPECT_EQ(window.ManInfo[2], "");
  EXPECT_EQ(window.ManInfo[3], "U  (1f*)");
  EXPECT_EQ(window.ManInfo[4], "U2  (1f*)  //order 2");

  // A second start while it runs is refused.
  window.StartIncompleteSearch(incompleteCube(centresOnly()));
  // Exactly one call also shows that the first start raised no message.
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "Stop the running search first!");
  EXPECT_EQ(ui.calls()[0].title, "Facelet Editor");
  EXPECT_EQ(ui.calls()[0].icon, MsgIcon::Warning);

  window.BStopClick();
  // Checked before the wait: the buttons change with the click itself, not when the search has
  // ended.
  EXPECT_FALSE(window.stopEnabled);
  EXPECT_TRUE(window.clearEnabled);
  window.waitForSearch();
  EXPECT_FALSE(window.running());
  const size_t n = window.ManInfo.size();
  ASSERT_GE(n, 3u);
  EXPECT_EQ(std::vector<std::string>(window.ManInfo.end() - 3, window.ManInfo.end()),
            (std::vector<std::string>{"", "computation stopped.", ""}));
  // Nothing comes after the stop.
  loop.processPendingMessages();
  // `n` was taken after the search had ended, so a report still queued in the loop would show up
  // here as an extra line.
  EXPECT_EQ(window.ManInfo.size(), n);

  window.FormClose();
  EXPECT_TRUE(window.ManInfo.empty());
  EXPECT_FALSE(window.visible);
}

TEST_F(IncompleteWindowTest, ModeLinesByWhatIsKnown) {
  // The first case keeps all stickers; the second knows the first two layers but only orientations
  // in the last, so the corner table drops out; the third has no pieces at all.
  const std::pair<FaceletCube, const char*> cases[] = {
      {lastLayerCase("R U R' U'", false), "Using 8-corner and D-Face accelerator tables."},
      {lastLayerCase("F R U R' U' F'", true), "Using D-Face accelerator table."},
      {incompleteCube(centresOnly()), "Cannot use any accelerator table."},
  };
  for (const auto& [cube, text] : cases) {
    window.StartIncompleteSearch(cube);
    // The mode line is there as soon as the start returns, without running the loop.
    ASSERT_FALSE(window.ManInfo.empty());
    EXPECT_EQ(window.ManInfo[0], text);
    window.FormClose();
    // The search must be over before the next round, since a start during a running search is
    // refused.
    window.waitForSearch();
  }
}

TEST_F(IncompleteWindowTest, OptionValuesFollowTheBoxes) {
  IncompOptions o = window.optionValues(false);
  EXPECT_FALSE(o.anyFaceExcluded);
  EXPECT_EQ(o.centerCheckMask, 4095);
  window.faceFilter[F] = true;
  o = window.optionValues(false);
  EXPECT_TRUE(o.anyFaceExcluded && o.outputExcluded[F] && o.searchExcluded[F]);
  window.IniRot = true;
  o = window.optionValues(true);
  EXPECT_TRUE(o.outputExcluded[F]);
  EXPECT_FALSE(o.searchExcluded[F]) << "with rotations the search turns every face";
  EXPECT_TRUE(o.centerTwistsCount);
  // Two bits per face, with U highest and B lowest: ignoring U clears 3072 = 3 << 10 and leaves
  // 1023, ignoring B clears 3 and leaves 4092.
  const std::pair<int, uint16_t> masks[] = {{U, 4095 - 3072}, {R, 4095 - 768}, {F, 4095 - 192},
                                            {D, 4095 - 48},   {L, 4095 - 12},  {B, 4095 - 3}};
  for (const auto& [face, mask] : masks) {
    // Cleared in each round so that one face at a time is ignored.
    window.twistIgnore = {};
    window.twistIgnore[face] = true;
    EXPECT_EQ(window.optionValues(true).centerCheckMask, mask) << face;
  }
}

TEST_F(IncompleteWindowTest, ExcludedFaceWithRotationsPrintsPrefixedLines) {
  window.faceFilter[F] = true;
  window.IniRot = true;
  window.StartIncompleteSearch(incompleteCube(centresOnly()));
  waitForLines(40);
  window.BStopClick();
  window.waitForSearch();
  bool prefixed = false;
  for (const std::string& line : window.ManInfo) {
    if (!isSolutionLine(line)) continue;
    // Only the maneuver counts, not the comment after "//". Without a comment, find gives npos and
    // substr keeps the whole line; the small f of "(4f*)" does not match.
    EXPECT_EQ(line.substr(0, line.find("//")).find('F'), std::string::npos) << line;
    prefixed = prefixed || line.find("  //prefix C_") != std::string::npos;
  }
  EXPECT_TRUE(prefixed);
}

TEST_F(IncompleteWindowTest, AddSolutionsAddsOneCubePerSolutionLineWithoutAsking) {
  // The memo is filled by hand, so no search runs. Three of its eleven lines are solutions; the
  // mode, progress and blank lines must be passed over.
  window.ManInfo = {"Using D-Face accelerator table.",
                    "computation started...",
                    "",
                    "R U R' U'  (4f*)",
                    "R U R' U'  (4f*)  //prefix C_U",
                    "Searching depth 7",
                    "",
                    "F R U R' U' F'  (6f)",
                    "",
                    "computation stopped.",
                    ""};
  EXPECT_EQ(window.BAddClick(), 3);
  ASSERT_EQ(list.count(), 3);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(list.isomorphismCheck);
  const ListEntry& first = list.entry(0);
  // The star in "(4f*)" marks the entry as optimal and sends the text to `optimalManeuver`; the
  // "(6f)" line below has none and goes to `solverManeuver`.
  EXPECT_TRUE(first.optimal);
  EXPECT_EQ(first.optimalManeuver, "R U R' U'  (4f*)");
  EXPECT_TRUE(solvesPieces(CubiCube(first), first.optimalManeuver));
  const ListEntry& third = list.entry(2);
  EXPECT_FALSE(third.optimal);
  EXPECT_EQ(third.solverManeuver, "F R U R' U' F'  (6f)");
  EXPECT_TRUE(solvesPieces(CubiCube(third), third.solverManeuver));
  EXPECT_EQ(window.ManInfo.size(), 11u) << "the memo is not changed";
}

// The window's search runs on every core; what it shows comes in the order of one thread.
TEST_F(IncompleteWindowTest, ThreadsShowTheLinesOfOneThread) {
  EXPECT_GE(window.searchThreads, 1);
  const FaceletCube sune = lastLayerCase("R U R' U R U2 R'", true);
  std::vector<std::vector<std::string>> shown;
  for (const int threads : {1, 4}) {
    window.searchThreads = threads;
    window.StartIncompleteSearch(sune);
    waitForLines(80);  // the maneuvers of 7, 8 and 9 moves and a few of 10
    window.BStopClick();
    window.waitForSearch();
    shown.emplace_back(window.ManInfo.begin(), window.ManInfo.begin() + 80);
    window.BClearClick();
  }
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(shown[0][3], "Searching depth 7");
}

}  // namespace
}  // namespace qd::test
