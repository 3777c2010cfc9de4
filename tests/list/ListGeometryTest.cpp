#include "list/ListGeometry.h"

#include <stdexcept>

#include "list/ListTestSupport.h"
#include "platform/Canvas.h"

namespace qd::test {
namespace {

TEST(ListGeometry, AShortListInATallWindowDoesNotScroll) {
  const int ch = contentHeight(3, 700, 0);
  EXPECT_EQ(ch, 700);
  const VerticalBar bar = verticalBar(ch, 700, 0);
  EXPECT_EQ(bar.position, 0);
  EXPECT_EQ(bar.smallStep, 1);
  EXPECT_EQ(bar.largeStep, 1);
  EXPECT_EQ(wheelPosition(0, -120, ch, 700), 0);
  EXPECT_EQ(scrollYForPosition(500000, ch, 700), 0);
  const RowRange rows = visibleRows(3, 700, 0);
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.last, 2);
  EXPECT_EQ(visibleRows(0, 700, 0).size(), 0);
}

TEST(ListGeometry, ALongListMapsTheFixedRangeToPixels) {
  const int count = 100, paint = 500;
  const int ch = contentHeight(count, paint, 0);
  EXPECT_EQ(ch, 108 * 100 + 16);
  const VerticalBar bar = verticalBar(ch, paint, 0);
  // One small step moves about a tenth of a row.
  const int y = scrollYForPosition(bar.smallStep, ch, paint);
  EXPECT_GE(y, 10);
  EXPECT_LE(y, 11);
  // The large step is 95 % of a page, as far as the bar's step limit allows.
  EXPECT_EQ(bar.largeStep, 32767);
  const int small = 200, chSmall = contentHeight(count, small, 0);
  EXPECT_NEAR(scrollYForPosition(verticalBar(chSmall, small, 0).largeStep, chSmall, small), 190, 1);
  EXPECT_EQ(scrollYForPosition(kScrollRange, ch, paint), ch - paint);
  // Scrolled to the end, the last row is the last visible one; the bar reads full.
  const RowRange rows = visibleRows(count, paint, ch - paint);
  EXPECT_EQ(rows.last, count - 1);
  EXPECT_EQ(rows.first, (ch - paint - 8) / 108);
  EXPECT_EQ(verticalBar(ch, paint, ch - paint).position, kScrollRange);
  // The wheel moves down for a negative delta, up for a positive one, and clamps.
  EXPECT_GT(wheelPosition(0, -120, ch, paint), 0);
  EXPECT_EQ(wheelPosition(0, 120, ch, paint), 0);
  EXPECT_EQ(wheelPosition(kScrollRange, -120, ch, paint), kScrollRange);
}

TEST(ListGeometry, ClicksHitPicturesAndTheRightButtonAlsoTheGapBelow) {
  struct Case {
    int x, y, scrollY;
    bool right;
    int expected;
  };
  const Case cases[] = {
      {10, 8, 0, false, 0},             // top of the first picture
      {137, 104, 0, false, 0},          // its bottom-right corner
      {10, 8 + 100, 0, false, -1},      // the 12-pixel gap below it
      {10, 8 + 100, 0, true, 0},        // right button: still the first entry
      {10, 8 + 108, 0, false, 1},       // second picture
      {4, 20, 0, false, -1},            // left of the pictures
      {138, 20, 0, false, -1},          // right of them (the maneuver text)
      {10, 3, 0, true, -1},             // above the first row
      {10, 8 + 3 * 108, 0, false, -1},  // below the last of three entries
      {10, 8, 216, false, 2},           // scrolled by two rows
  };
  for (const Case& c : cases)
    EXPECT_EQ(entryAt(c.x, c.y, 0, c.scrollY, 3, c.right), c.expected) << c.x << "," << c.y;
}

TEST(ListGeometry, PrintLayoutKeepsACentimetreMarginAndRefusesTinyPages) {
  const PrintLayout a4 = printLayout(300, 3508);
  EXPECT_EQ(a4.b, 118);
  EXPECT_EQ(a4.d, (3508 - 236) / 174);
  EXPECT_LE(a4.b + 174 * a4.d, 3508 - a4.b);
  EXPECT_THROW(printLayout(300, 200), std::invalid_argument);
  EXPECT_THROW(printLayout(0, 3508), std::invalid_argument);
}

// What a row shows and a page prints of an entry, whichever solver it is set to.
TEST(ListGeometry, AStoppedOptimalSearchLeavesTheTwoPhaseManeuverInView) {
  const std::string twoPhase = "R U F  (3f)", twoPhaseInverse = "F' U' R'  (3f)";
  const std::string proven = "F U  (2f*)", provenInverse = "U' F'  (2f*)";
  const std::string searching = "Status: Searching depth 15...";
  struct Case {
    const char* what;
    bool optimal;
    bool running;
    std::string optimalManeuver;
    std::string solverManeuver;
    std::string row;         // showSolver
    std::string rowInverse;  // the generator shown
    std::string printed;
  };
  const Case cases[] = {
      {"two-phase entry", false, false, proven, twoPhase, twoPhase, twoPhaseInverse,
       twoPhaseInverse},
      {"proven optimal", true, false, proven, twoPhase, proven, provenInverse, provenInverse},
      {"stopped optimal search", true, false, "Status: Not running", twoPhase, twoPhase,
       twoPhaseInverse, twoPhaseInverse},
      {"optimal never started", true, false, "Status: Not Running", twoPhase, twoPhase,
       twoPhaseInverse, twoPhaseInverse},
      {"search still in its first depths", true, true, "Status: Not running", twoPhase, twoPhase,
       twoPhaseInverse, twoPhaseInverse},
      {"search running", true, true, searching, twoPhase, searching, searching, twoPhaseInverse},
      {"stale progress text", true, false, searching, twoPhase, twoPhase, twoPhaseInverse,
       twoPhaseInverse},
      {"nothing known but the status", true, false, "Status: Not running", "",
       "Status: Not running", "Status: Not running", "Status: Not running"},
  };
  for (const Case& c : cases) {
    ListEntry e;
    e.optimal = c.optimal;
    e.running = c.running;
    e.optimalManeuver = c.optimalManeuver;
    e.solverManeuver = c.solverManeuver;
    e.showSolver = true;
    EXPECT_EQ(rowManeuverText(e), c.row) << c.what;
    e.showSolver = false;
    EXPECT_EQ(rowManeuverText(e), c.rowInverse) << c.what;
    EXPECT_EQ(printedGenerator(e), c.printed) << c.what;
  }
}

class TextRecorder final : public Canvas {
 public:
  void setPenColor(uint32_t) override {}
  void setBrushColor(uint32_t) override {}
  void setBrushStyle(BrushStyle) override {}
  void setBackgroundOpaque(bool) override {}
  void setBackgroundColor(uint32_t) override {}
  void setTextColor(uint32_t) override {}
  void polygon(std::span<const CanvasPoint> p) override {
    ++polygons, minY = std::min(minY, p[0].y);
  }
  void ellipse(int, int, int, int) override {}
  void rectangle(int, int, int, int) override {}
  void text(int x, int y, std::string_view t) override { texts.push_back({x, y, std::string(t)}); }

  struct Text {
    int x, y;
    std::string s;
  };
  std::vector<Text> texts;
  int polygons = 0;
  int minY = 1 << 30;
};

class PrintCubesTest : public ListTest {};

TEST_F(PrintCubesTest, SevenSelectedCubesTakeTwoPagesAndEntriesKeepTheirPlaces) {
  for (int i = 0; i < 9; ++i) add(cubeOf("R U", "cube " + std::to_string(i + 1)));
  for (int i = 0; i < 9; ++i) list.entry(i).selected = i != 1 && i != 4;
  list.entry(0).solverManeuver = "R U  (2f)";
  const int ownTop = list.entry(8).placement.top;

  TextRecorder canvas;
  int pages = 1, pending = 0;
  std::vector<int> newPageAfter;
  const PrintLayout layout{100, 20};
  const int printed = printCubes(list, true, layout,
                                 {canvas,
                                  [&] {
                                    newPageAfter.push_back(static_cast<int>(canvas.texts.size()));
                                    ++pages;
                                    return true;
                                  },
                                  [&] { ++pending; }},
                                 kDefaultColorScheme);
  EXPECT_EQ(printed, 7);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(pending, 7);
  ASSERT_EQ(canvas.texts.size(), 21u);
  EXPECT_EQ(newPageAfter, std::vector<int>{18});  // before the seventh cube
  // The seventh cube is "7." at the top slot of page 2 and is entry 9.
  EXPECT_EQ(canvas.texts[18].s, "7.");
  EXPECT_EQ(canvas.texts[18].x, 200);
  EXPECT_EQ(canvas.texts[18].y, 100);
  EXPECT_EQ(canvas.texts[19].s, "cube 9");
  EXPECT_EQ(canvas.texts[19].y, 100 + 11 * 20);
  // Slot 5 of page 1 sits five cube heights down; generators are inverted.
  EXPECT_EQ(canvas.texts[15].y, 100 + 5 * 30 * 20);
  EXPECT_EQ(canvas.texts[2].s, list.entry(0).inverseSolverManeuver());
  EXPECT_EQ(canvas.polygons, 7 * 54);
  EXPECT_EQ(list.entry(8).placement.top, ownTop);
  EXPECT_EQ(list.entry(8).placement.faceletSize, kEntryFaceletSize);
}

TEST_F(PrintCubesTest, ARefusedPageStopsPrinting) {
  for (int i = 0; i < 8; ++i) add(cubeOf("F", std::to_string(i)));
  TextRecorder canvas;
  EXPECT_EQ(
      printCubes(list, false, {100, 20}, {canvas, [] { return false; }, {}}, kDefaultColorScheme),
      6);
}

}  // namespace
}  // namespace qd::test
