#include "list/CubeList.h"

#include "cube/CubeDefs.h"
#include "cube/RandomCube.h"
#include "list/ListTestSupport.h"

namespace qd::test {
namespace {

class CubeListTest : public ListTest {
 protected:
  // n cubes that are pairwise not isomorphic, named "1".."n".
  std::vector<ListEntry> distinctCubes(int n) {
    // The fixed seed makes the same cubes come up in each run, so the tests that rely on them
    // being non-isomorphic stay repeatable.
    std::vector<ListEntry> cubes;
    RandomSource random(7);
    for (int i = 0; i < n; ++i) {
      ListEntry c;
      makeRandomCube(c, random);
      // Centre twists take part in the isomorphism comparison, so they are cleared to leave only
      // the pieces to compare.
      c.centerTwists = {};
      c.name = std::to_string(i + 1);
      cubes.push_back(c);
    }
    return cubes;
  }
  // The cube turned by the whole-cube generators g (a symmetric form of it).
  static ListEntry conjugate(ListEntry c, std::initializer_list<int> gs) {
    // Generators are applied from left to right, and c is passed by value, so the caller's cube
    // keeps its orientation.
    for (int g : gs) c.applyWholeCubeSymmetry(g);
    return c;
  }
};

// The flags after the cube are, in order: show the solver, start a search, ask about isomorphic
// entries, the display mask, and take the centre twists.
TEST_F(CubeListTest, AddCubeAppendsACopyInTheNextRow) {
  ListEntry source = cubeOf("R U F'", "first");
  source.optimal = true;
  ASSERT_TRUE(list.AddCube(source, true, false, false, 2, false));
  // Renaming the source after the call shows that the list holds its own copy: entry 0 is still
  // named "first".
  source.name = "changed later";
  ASSERT_TRUE(list.AddCube(cubeOf("L2 D"), false, false, false, 0, false));

  const ListEntry& e = list.entry(0);
  EXPECT_EQ(e.name, "first");
  EXPECT_EQ(e.facelets, source.facelets);
  EXPECT_EQ(e.solverManeuver, source.solverManeuver);
  // The length comes from the three moves of "R U F'".
  EXPECT_EQ(e.twoPhaseLength, 3);
  EXPECT_TRUE(e.optimal);
  EXPECT_TRUE(e.showSolver);
  EXPECT_FALSE(e.running);
  EXPECT_FALSE(e.selected);
  EXPECT_EQ(e.placement.displayMask, 2);
  EXPECT_EQ(e.placement.faceletSize, 4);
  EXPECT_EQ(e.placement.left, 5);
  EXPECT_EQ(e.placement.top, 8);
  // Rows are 108 apart and the first starts at 8, so the second starts at 116.
  EXPECT_EQ(list.entry(1).placement.top, 8 + 108);
  EXPECT_FALSE(list.entry(1).showSolver);
  EXPECT_TRUE(list.modified);
  // With two entries, index 2 is the first one out of range.
  EXPECT_THROW(list.entry(2), std::out_of_range);
}

TEST_F(CubeListTest, AddCubeTakesCentreTwistsOnlyWhenTold) {
  const ListEntry source = cubeOf("U R2");  // its U and R centres are turned
  ASSERT_TRUE(list.AddCube(source, false, false, false, 0, true));
  EXPECT_EQ(list.entry(0).centerTwistMode, 1);
  EXPECT_EQ(list.entry(0).centerTwists, (std::array<uint8_t, 6>{1, 2, 0, 0, 0, 0}));
  // The same cube without centre twists is not isomorphic to it: the silent check lets it in.
  ASSERT_TRUE(list.AddCube(source, false, false, false, 0, false));
  EXPECT_EQ(list.entry(1).centerTwistMode, 0);
  // A second one without twists is turned away.
  EXPECT_FALSE(list.AddCube(source, false, false, false, 0, false));
  EXPECT_EQ(list.count(), 2);

  // A source whose own centre twists count (the facelet editor's cube with "Use Center Facelet
  // Twists" on) is added without them all the same: its twists are neither counted nor kept.
  ListEntry twisted = cubeOf("F D'");
  twisted.centerTwistMode = 1;
  twisted.centerTwists = {1, 0, 3, 0, 2, 0};
  ASSERT_TRUE(list.AddCube(twisted, false, false, false, 0, false));
  EXPECT_EQ(list.entry(2).centerTwistMode, 0);
  EXPECT_EQ(list.entry(2).centerTwists, (std::array<uint8_t, 6>{}));
  EXPECT_EQ(list.entry(2).facelets, twisted.facelets);
  // The isomorphism check compares the cube as it is added: the same cube again, twisted or
  // not, is turned away.
  EXPECT_FALSE(list.AddCube(cubeOf("F D'"), false, false, false, 0, false));
  EXPECT_FALSE(list.AddCube(twisted, false, false, false, 0, false));
  EXPECT_EQ(list.count(), 3);
}

TEST_F(CubeListTest, AddingWithStartSearchStartsTheTwoPhaseDriver) {
  // Asking for a search without connected drivers throws before anything is appended, so a failed
  // call leaves no half-added row.
  EXPECT_THROW(list.AddCube(cubeOf("R", "r"), true, true, false, 0, false), std::logic_error);
  EXPECT_EQ(list.count(), 0);

  list.setSearchDrivers(&drivers);
  ASSERT_TRUE(list.AddCube(cubeOf("R", "r"), true, true, false, 0, false));
  EXPECT_TRUE(list.entry(0).running);
  // The facelets are saved as the search starts, so they equal the entry's current ones here.
  EXPECT_EQ(list.entry(0).savedFacelets, list.entry(0).facelets);
  EXPECT_EQ(drivers.log, (std::vector<std::string>{"createTwoPhase r", "startTwoPhasePass r"}));
}

// Entries 3 and 7 are symmetric forms of the cube to add.
TEST_F(CubeListTest, IsomorphismQuestionAsksAboutTheFirstIsomorphicEntryOnly) {
  // An empty answer means that no question may come up. The expected messages then have to be
  // empty too.
  struct Case {
    const char* what;
    bool ask;
    bool check;
    std::optional<MsgAnswer> answer;
    bool added;
    std::vector<std::string> messages;
  };
  // The question counts rows from one, so Cube 3 is index 2. The matching entry at index 6 must
  // not cause a second question.
  const std::string q3 = "Cube 3 is isomorphic to the Cube you want to add. Proceed?";
  const Case cases[] = {
      {"answer No", true, true, MsgAnswer::No, false, {q3}},
      {"answer Yes", true, true, MsgAnswer::Yes, true, {q3}},
      {"silent check", false, true, std::nullopt, false, {}},
      {"check off, asking", true, false, std::nullopt, true, {}},
      {"check off, silent", false, false, std::nullopt, true, {}},
  };
  const std::vector<ListEntry> cubes = distinctCubes(9);
  // The ninth cube is kept out of the list. The loop adds eight entries and puts turned forms of x
  // at indices 2 and 6.
  const ListEntry x = cubes[8];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CubeList fresh(ui, loop);
    fresh.isomorphismCheck = false;  // entries 3 and 7 are isomorphic to each other
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(fresh.AddCube(i == 2   ? conjugate(x, {2, 3})
                                : i == 6 ? conjugate(x, {0, 1})
                                         : cubes[i],
                                false, false, false, 0, false));
    // The check is switched to the case's setting only now, after the prepared duplicates are in.
    fresh.isomorphismCheck = c.check;
    ui.clearCalls();
    if (c.answer) ui.queueAnswer(*c.answer);
    EXPECT_EQ(fresh.AddCube(x, false, false, c.ask, 0, false), c.added);
    EXPECT_EQ(fresh.count(), c.added ? 9 : 8);
    EXPECT_EQ(ui.messages(), c.messages);
    // An answer left in the queue would mean that the expected question was never asked.
    EXPECT_EQ(ui.unusedAnswers(), 0u);
    if (!c.messages.empty()) {
      EXPECT_EQ(ui.calls().back().title, "Maneuver Window");
    }
  }
}

// The list first holds a turned form of the inverse of x. Without the option that is a different
// cube, so x is let in; with the option the same add is refused.
TEST_F(CubeListTest, IsomorphyIncludesInversionOption) {
  const ListEntry x = distinctCubes(1)[0];
  CubiCube inverse(x);
  inverse.invert();
  ListEntry xInverse;
  xInverse.fromCubieCube(inverse);
  add(conjugate(xInverse, {1, 2}));

  EXPECT_TRUE(list.AddCube(x, false, false, false, 0, false));
  // Removes the x just added, otherwise the second add would be refused because of x itself and
  // prove nothing about inversion.
  list.RemoveCube(1);
  list.options.isomorphyIncludesInversion = true;
  EXPECT_FALSE(list.AddCube(x, false, false, false, 0, false));
  EXPECT_EQ(list.count(), 1);
}

TEST_F(CubeListTest, SelectionByClicks) {
  struct Click {
    int index;  // -1: a click outside every entry
    bool shift = false;
    bool ctrl = false;
  };
  struct Case {
    const char* what;
    std::vector<Click> clicks;
    std::set<int> selected;
    int anchor;
  };
  // Trace of the moved anchor: clicking 2 sets anchor 2, shift-clicking 5 selects 2 to 5 and moves
  // the anchor to 5, so shift-clicking 7 selects only 5 to 7. With ctrl+shift the range is added
  // to the selection and the anchor stays at 3.
  const Case cases[] = {
      {"plain clicks", {{2}, {5}}, {5}, 5},
      {"shift after plain", {{2}, {5, true}}, {2, 3, 4, 5}, 5},
      {"second shift starts at the moved anchor", {{2}, {5, true}, {7, true}}, {5, 6, 7}, 7},
      {"shift upwards", {{6}, {3, true}}, {3, 4, 5, 6}, 3},
      {"ctrl adds", {{2}, {5, false, true}}, {2, 5}, 5},
      {"ctrl deselects and drops the anchor", {{2}, {2, false, true}}, {}, -1},
      {"ctrl+shift adds a range, anchor stays",
       {{1}, {3, false, true}, {6, true, true}},
       {1, 3, 4, 5, 6},
       3},
      {"without anchor a click toggles", {{4}, {-1}, {4, true}}, {4}, 4},
      {"without anchor a deselecting click keeps none", {{4}, {4, false, true}, {2, true}}, {2}, 2},
      {"outside clears", {{1}, {4, true}, {-1}}, {}, -1},
  };
  for (int i = 0; i < 9; ++i) add(cubeOf("R", std::to_string(i)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the selection and anchor left by the previous case, since all cases share one list.
    list.ClickOutside();
    for (const Click& k : c.clicks) {
      if (k.index < 0)
        list.ClickOutside();
      else
        list.ClickEntry(k.index, k.shift, k.ctrl);
    }
    std::set<int> selected;
    for (int i = 0; i < list.count(); ++i)
      if (list.entry(i).selected) selected.insert(i);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(list.selectionAnchor, c.anchor);
    // The commands follow the last click, not the size of the selection: after ctrl-clicking entry
    // 2 off, nothing is selected but they are still enabled.
    EXPECT_EQ(list.selectionCommandsEnabled(), c.clicks.back().index >= 0);
  }

  list.ClickEntry(2, false, false);
  // Opening the menu on entry 6 records its index but leaves the selection on entry 2.
  list.OpenCubeMenu(6);
  EXPECT_EQ(list.popupIndex, 6);
  EXPECT_TRUE(list.cubeMenuTransformsEnabled());
  EXPECT_TRUE(list.entry(2).selected);
  EXPECT_FALSE(list.entry(6).selected);
  EXPECT_THROW(list.ClickEntry(9, false, false), std::out_of_range);
}

TEST_F(CubeListTest, DeleteSelectedStopsSearchesDrainsMessagesThenFrees) {
  list.setSearchDrivers(&drivers);
  for (const char* name : {"a", "b", "c", "d"}) add(cubeOf("R", name));
  // Entry b gets both kinds of search, c gets one that has to survive, and d gets none, so d must
  // leave no trace in the log.
  drivers.createTwoPhase(list.entry(1));
  drivers.createOptimal(list.entry(1));
  drivers.createTwoPhase(list.entry(2));
  drivers.log.clear();
  // A stopped search still posts its last message; it must be handled before the free.
  drivers.onStop = [&] { loop.post([&] { drivers.log.push_back("last message"); }); };

  list.ClickEntry(1, false, false);
  list.ClickEntry(3, false, true);
  list.DeleteSelected();

  EXPECT_EQ(drivers.log,
            (std::vector<std::string>{"stopOptimal b", "stopTwoPhase b", "last message",
                                      "last message", "freeSearches b"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.entry(1).placement.top, 8 + 108);
  EXPECT_EQ(list.selectionAnchor, -1);
  EXPECT_FALSE(list.selectionCommandsEnabled());
  EXPECT_TRUE(list.modified);
  EXPECT_TRUE(drivers.hasTwoPhase(list.entry(1)));  // c keeps its search
}

TEST_F(CubeListTest, DeletingFromALongListKeepsOrderAndRows) {
  for (int i = 0; i < 2600; ++i) add(cubeOf("R", std::to_string(i)));
  // Keeps the indices 1, 4, 7 up to 2500, which is 834 entries. Everything above 2500 is selected,
  // so the end of the list goes as one block.
  for (int i = 0; i < 2600; ++i) list.entry(i).selected = i % 3 != 1 || i > 2500;
  list.DeleteSelected();
  ASSERT_EQ(list.count(), 834);
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_EQ(list.entry(i).name, std::to_string(3 * i + 1));
    EXPECT_EQ(list.entry(i).placement.top, 8 + 108 * i);
  }
}

TEST_F(CubeListTest, EmptyingTheListClearsModified) {
  struct Case {
    const char* what;
    bool removeCube;  // "Remove Cube" instead of DeleteSelected
    int scrolls;      // only DeleteSelected scrolls to the top
  };
  for (const Case c : {Case{"DeleteSelected", false, 1}, Case{"RemoveCube", true, 0}}) {
    SCOPED_TRACE(c.what);
    list.currentFileName = "dir/cubes.txt";
    add(cubeOf("R"));
    // A throwaway caption, so the later check proves that emptying the list rebuilt it from the
    // file name without its folder.
    list.setCaption("anything");
    display.scrolls = 0;
    if (c.removeCube) {
      list.RemoveCube(0);
    } else {
      list.selectAll();
      list.DeleteSelected();
    }
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.modified);
    EXPECT_EQ(list.caption(), "cubes.txt - Quadrelle 4.64");
    EXPECT_EQ(display.scrolls, c.scrolls);
  }
}

TEST_F(CubeListTest, RemoveCubeKeepsTheRestAndTheirSelectionCommands) {
  for (const char* name : {"a", "b", "c"}) add(cubeOf("R", name));
  list.ClickEntry(2, false, false);
  list.RemoveCube(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(list.entry(1).placement.top, 8 + 108);
  // Removing any row drops the anchor, because the indices behind it have shifted, while the
  // selected flag moves along with c.
  EXPECT_EQ(list.selectionAnchor, -1);
  EXPECT_TRUE(list.selectionCommandsEnabled());  // c is still selected
  list.RemoveCube(1);
  // Entry b remains but is not selected, so the commands go off with the last selected entry.
  EXPECT_FALSE(list.selectionCommandsEnabled());
}

TEST_F(CubeListTest, ClearListAsksOnlyAboutUnsavedChanges) {
  add(cubeOf("R"));
  ui.queueAnswer(MsgAnswer::No);
  // False tells the caller that the user refused, and the list keeps its entry.
  EXPECT_FALSE(list.ClearList(true));
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(ui.messages(),
            std::vector<std::string>{"All changes to the Main Window will be discarded. Proceed?"});

  ui.queueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(list.ClearList(true));
  EXPECT_TRUE(list.empty());

  add(cubeOf("R"));
  // Marking the list as saved is enough to skip the question, so no answer is queued for this
  // call.
  list.modified = false;
  ui.clearCalls();
  EXPECT_TRUE(list.ClearList(true));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(CubeListTest, CaptionStartsUntitled) {
  EXPECT_EQ(list.caption(), "untitled.txt - Quadrelle 4.64");
  EXPECT_TRUE(list.isomorphismCheck);
  EXPECT_FALSE(list.options.isomorphyIncludesInversion);
  EXPECT_FALSE(list.options.skipIsomorphicsWhenLoading);
}

}  // namespace
}  // namespace qd::test
