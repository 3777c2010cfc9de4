// The commands built on the list: sorting, the edit menu, the cube menu and the row controls.
#include <climits>
#include <functional>

#include "cube/CubeDefs.h"
#include "cube/RandomCube.h"
#include "list/CubeMenu.h"
#include "list/EditCommands.h"
#include "list/ListSort.h"
#include "list/ListTestSupport.h"
#include "list/RowCommands.h"
#include "settings/Options.h"

namespace qd::test {
namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Sorting

TEST(ListSort, Keys) {
  // The two lengths are separate inputs because the key picks one of them, depending on the text
  // of the optimal maneuver.
  struct Case {
    const char* name;
    int twoPhase;
    const char* optimalManeuver;
    int optimalLength;
    SortOrder order;
    int oldIndex;
    const char* key;
  };
  // Lengths are padded to two digits so that comparing text orders them as numbers: 9 becomes "09"
  // and sorts before "12". The old index at the end tells which entry a key belongs to. A starred
  // optimal maneuver of 18 replaces a two-phase length of 20, but without the star 20 stays, and a
  // shorter two-phase length of 17 stays as well.
  const Case cases[] = {
      {"Cross", 9, "Status: Not Running", 30, SortOrder::ByPatternName, 4, "Cross09*%35786%*4"},
      {"Cross", 12, "", 30, SortOrder::ByManeuverLength, 0, "12Cross*%35786%*0"},
      {"x", 20, "R U (18f*)", 18, SortOrder::ByManeuverLength, 1, "18x*%35786%*1"},
      {"x", 20, "R U (18f)", 18, SortOrder::ByManeuverLength, 1, "20x*%35786%*1"},
      {"x", 17, "R U (18f*)", 18, SortOrder::ByManeuverLength, 1, "17x*%35786%*1"},
      {"", 31, "Status: Not Running", 30, SortOrder::ByManeuverLength, 12, "31*%35786%*12"},
  };
  for (const Case& c : cases) {
    ListEntry e;
    e.name = c.name;
    e.twoPhaseLength = c.twoPhase;
    e.optimalManeuver = c.optimalManeuver;
    e.optimalLength = c.optimalLength;
    EXPECT_EQ(sortKey(e, c.oldIndex, c.order), c.key);
  }
}

TEST_F(ListTest, SortingMovesEntriesThroughTheSlots) {
  const std::pair<const char*, int> entries[] = {{"b", 10}, {"A", 9}, {"c", 31}, {"a", 20}};
  for (auto [name, length] : entries) {
    add(cubeOf("R", name));
    // The length is set by hand after adding, since all four entries hold the same one-move cube
    // and would otherwise tie.
    list.entry(list.count() - 1).twoPhaseLength = length;
  }
  SortCubes(list, SortOrder::ByManeuverLength);
  EXPECT_EQ(names(), (Strings{"A", "b", "a", "c"}));
  // Row positions belong to the slots, not to the cubes, so after sorting they still rise by 108
  // from the top.
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.entry(i).placement.top, 8 + 108 * i);

  SortCubes(list, SortOrder::ByPatternName);
  EXPECT_EQ(names(), (Strings{"A", "a", "b", "c"}));  // case ignored: "a09" before "a20"
}

// ---------------------------------------------------------------------------------------------
// Random cubes and scrambles

TEST(EditCommands, ParseCubeCount) {
  // Blanks around the number are accepted, but blanks or letters after its digits make the whole
  // text invalid. A negative number parses, leaving the caller to deal with it, and a value beyond
  // the range of int is clamped to INT_MAX instead of failing.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"10", 10},
      {" 7 ", 7},
      {"+3", 3},
      {"-3", -3},
      {"0", 0},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12x", std::nullopt},
      {"1 2", std::nullopt},
      {"99999999999", INT_MAX},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(parseCubeCount(text), expected) << text;
}

TEST_F(ListTest, AddRandomCubes) {
  struct Case {
    std::optional<std::string> input;
    int added;
    Strings messages;
  };
  // Invalid text brings a message, while cancelling or a negative count adds nothing silently. A
  // count of 250000 is cut to 100000 after a message. This case has to stay last, because the
  // checks after the loop read the entries it leaves.
  const Case cases[] = {
      {"10", 10, {}},
      {std::nullopt, 0, {}},  // input box cancelled
      {"ten", 0, {"No valid number."}},
      {"-3", 0, {}},
      {"250000", 100000, {"Number too big. Only 100000 Random Cubes will be added."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.value_or("(cancelled)"));
    list.CloseList();
    ui.clearCalls();
    ui.queueInput(c.input);
    EXPECT_EQ(AddRandomCubes(list), c.added);
    EXPECT_EQ(list.count(), c.added);
    EXPECT_EQ(ui.messages(), c.messages);
    // The first call is the input box, and its detail is the suggested count.
    EXPECT_EQ(ui.calls().front().text, "Number of Random Cubes to add: ");
    EXPECT_EQ(ui.calls().front().detail, "10");
    // The isomorphism check must be on again, or still on, after each outcome, including a
    // cancelled or invalid input.
    EXPECT_TRUE(list.isomorphismCheck);
  }
  // The editor keeps the last cube; entries show their solver.
  EXPECT_EQ(list.editorCube().facelets, list.entry(list.count() - 1).facelets);
  EXPECT_TRUE(list.entry(0).showSolver);
}

// Thousands of random cubes take a while: the list says it is busy and how far it has come
// whenever it hands control to the message loop, redraws then rather than per cube, and stops
// at ESC.
TEST_F(ListTest, AddingManyRandomCubesShowsTheBusyStateAndStopsAtEscape) {
  std::vector<std::string> seen;
  int repaintsAtPump = -1;
  loop.post([&] {
    if (list.busy()) seen.push_back(list.busyText());
    repaintsAtPump = display.repaints;
    list.cancelRequested = true;  // ESC
  });
  list.cancelRequested = true;  // an old ESC does not stop the next operation
  ui.queueInput("5000");
  EXPECT_EQ(AddRandomCubes(list), 1000);
  EXPECT_EQ(list.count(), 1000);
  EXPECT_EQ(seen, Strings{"Adding random cubes: 1000 of 5000. Press ESC to stop."});
  EXPECT_LE(repaintsAtPump, 1);
  EXPECT_FALSE(list.busy());
  EXPECT_EQ(list.busyText(), "");
  EXPECT_FALSE(list.cancelRequested);
  EXPECT_GE(display.busyChanges, 3);  // on, progress, off

  // A nested long operation keeps the outer one's text.
  {
    CubeList::LongOperation outer(list, "outer");
    {
      CubeList::LongOperation inner(list, "inner");
      inner.setText("inner 2");
      EXPECT_EQ(list.busyText(), "outer");
    }
    EXPECT_TRUE(list.busy());
  }
  EXPECT_FALSE(list.busy());
}

TEST_F(ListTest, RandomCubesAreValidAndVaried) {
  // With this option the random cubes also carry centre twists, which the parity check and the
  // count of U twists below depend on.
  list.options.useCenterFaceletTwists = true;
  ui.queueInput("600");
  ASSERT_EQ(AddRandomCubes(list), 600);
  std::set<int> cornersAtUrf, twistsAtUrf, uTwists;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    EXPECT_EQ(e.centerTwistMode, 1);
    const CubiCube c(e);
    // These are the conditions for a cube that turning can reach: corner twists add up to a
    // multiple of 3, edge flips to an even number, and the corner and edge permutations have equal
    // parity. A quarter turn changes both parities and also the sum of the centre twists, so that
    // sum has to agree as well.
    EXPECT_EQ(c.twistSum() % 3, 0);
    EXPECT_EQ(c.flipSum() % 2, 0);
    EXPECT_EQ(c.cornerParityEven(), c.edgeParityEven());
    EXPECT_EQ(c.cornerParityEven(), c.centerTwistSumEven());
    // Collects what lands in the first corner position. Across 600 cubes, an even spread would
    // miss one of the 8 corners, 3 twists or 4 centre positions only with negligible probability.
    cornersAtUrf.insert(c.corners[0].c);
    twistsAtUrf.insert(c.corners[0].o);
    uTwists.insert(e.centerTwists[0]);
  }
  EXPECT_EQ(cornersAtUrf.size(), 8u);
  EXPECT_EQ(twistsAtUrf.size(), 3u);
  EXPECT_EQ(uTwists.size(), 4u);

  // A seed gives the same cubes every time.
  ListEntry a, b;
  // Two separate sources with one seed, because a single source would move on between the two
  // calls.
  RandomSource r1(99), r2(99);
  makeRandomCube(a, r1);
  makeRandomCube(b, r2);
  EXPECT_EQ(a.facelets, b.facelets);
}

TEST_F(ListTest, GenerateWcaScramble) {
  Options options;
  add(cubeOf("R", "old"));  // unsaved

  // The missing driver is noticed before the question and before any change, so the list, colours
  // and stop length are all as they were.
  EXPECT_THROW(GenerateWcaScramble(list, options), std::logic_error);  // no solver connected
  EXPECT_EQ(names(), Strings{"old"});
  EXPECT_EQ(options.colorScheme, kDefaultColorScheme);
  EXPECT_EQ(options.stopAt.load(), kDefaultStopAt);
  EXPECT_TRUE(ui.messages().empty());

  // The unsaved cube is not thrown away without a question; No changes nothing at all.
  list.setSearchDrivers(&drivers);
  ui.queueAnswer(MsgAnswer::No);
  EXPECT_FALSE(GenerateWcaScramble(list, options));
  EXPECT_EQ(ui.messages(), Strings{"All changes to the Main Window will be discarded. Proceed?"});
  EXPECT_EQ(names(), Strings{"old"});
  EXPECT_TRUE(list.modified);
  EXPECT_EQ(options.colorScheme, kDefaultColorScheme);
  EXPECT_EQ(options.stopAt.load(), kDefaultStopAt);
  EXPECT_TRUE(drivers.log.empty());

  ui.clearCalls();
  ui.queueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(GenerateWcaScramble(list, options));
  EXPECT_EQ(ui.messages(), Strings{"All changes to the Main Window will be discarded. Proceed?"});
  EXPECT_EQ(list.count(), 5);
  // The command also sets the stop length in the shared options, not just for its own five cubes.
  EXPECT_EQ(options.stopAt.load(), 21);
  EXPECT_EQ(drivers.log.size(), 10u);  // per cube: create, start
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(list.entry(i).running);
    // The rows show the generator, since a scramble is the sequence that produces the cube, not
    // the one that solves it.
    EXPECT_FALSE(list.entry(i).showSolver);
    EXPECT_EQ(list.entry(i).centerTwistMode, 0);
  }
  // Colours hold red in the lowest byte, so 0x0000FF on R is red and 0xFF0000 on B is blue.
  EXPECT_EQ(options.colorScheme[U], 0xFFFFFFu);
  EXPECT_EQ(options.colorScheme[R], 0x0000FFu);
  EXPECT_EQ(options.colorScheme[F], 0x008000u);
  EXPECT_EQ(options.colorScheme[D], 0x00FFFFu);
  EXPECT_EQ(options.colorScheme[L], 0x0080FFu);
  EXPECT_EQ(options.colorScheme[B], 0xFF0000u);
  EXPECT_TRUE(list.isomorphismCheck);

  // A list saved since asks nothing.
  list.modified = false;
  // No answer is queued here, and the count staying at 5 shows that the earlier scrambles are
  // replaced, not added to.
  ui.clearCalls();
  EXPECT_TRUE(GenerateWcaScramble(list, options));
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(list.count(), 5);
  list.CloseList();
}

// The scrambles are searched to 21 moves; the user's stop length is back once the last of
// their searches is over, however it ended, unless the user has chosen another one meanwhile.
TEST_F(ListTest, AWcaScrambleGivesTheStopLengthBackWhenItsSearchesAreOver) {
  list.setSearchDrivers(&drivers);
  Options options;
  options.stopAt = 18;
  WcaScramble wca(list, options);
  const auto end = [&](int i) {
    list.entry(i).running = false;
    wca.searchEnded();
  };

  ASSERT_TRUE(wca.GenerateWcaScramble1Click());
  EXPECT_EQ(options.stopAt.load(), 21);
  EXPECT_TRUE(wca.pending());
  for (int i = 0; i < 4; ++i) end(i);
  EXPECT_EQ(options.stopAt.load(), 21);
  // A second scramble before the first is done keeps the stop length of before the first.
  list.modified = false;
  ASSERT_TRUE(wca.GenerateWcaScramble1Click());
  EXPECT_EQ(options.stopAt.load(), 21);
  for (int i = 0; i < 5; ++i) end(i);
  EXPECT_EQ(options.stopAt.load(), 18);
  EXPECT_FALSE(wca.pending());

  // Scrambles removed while they are searched count as over.
  list.modified = false;
  ASSERT_TRUE(wca.GenerateWcaScramble1Click());
  list.ClearList(false);
  wca.searchEnded();
  EXPECT_EQ(options.stopAt.load(), 18);

  // The user's choice meanwhile stays.
  ASSERT_TRUE(wca.GenerateWcaScramble1Click());
  options.stopAt = 19;
  for (int i = 0; i < 5; ++i) end(i);
  EXPECT_EQ(options.stopAt.load(), 19);
  EXPECT_FALSE(wca.pending());

  // A No to the question changes nothing and leaves nothing pending.
  add(cubeOf("R", "unsaved"));
  ui.queueAnswer(MsgAnswer::No);
  EXPECT_FALSE(wca.GenerateWcaScramble1Click());
  EXPECT_FALSE(wca.pending());
  EXPECT_EQ(options.stopAt.load(), 19);
  list.CloseList();

  // A search that cannot start (tables missing): no stop length of 21 is left behind.
  class Refusing final : public SearchDrivers {
   public:
    bool hasTwoPhase(const ListEntry&) const override { return false; }
    void createTwoPhase(ListEntry&) override { throw std::runtime_error("no tables"); }
    bool twoPhaseExhausted(const ListEntry&) const override { return false; }
    void startTwoPhasePass(ListEntry&) override {}
    void stopTwoPhase(ListEntry&) override {}
    bool hasOptimal(const ListEntry&) const override { return false; }
    void createOptimal(ListEntry&) override {}
    void startOrResumeOptimal(ListEntry&) override {}
    void stopOptimal(ListEntry&) override {}
    void freeSearches(ListEntry&) override {}
  } refusing;
  list.setSearchDrivers(&refusing);
  EXPECT_THROW(wca.GenerateWcaScramble1Click(), std::runtime_error);
  // The cube added before the failure stays, not marked running with nothing behind it.
  ASSERT_EQ(list.count(), 1);
  EXPECT_FALSE(list.entry(0).running);
  EXPECT_EQ(options.stopAt.load(), 19);
  EXPECT_FALSE(wca.pending());
  list.CloseList();
  list.setSearchDrivers(nullptr);
}

TEST_F(ListTest, ExpandFirstCubeAddsTheFortyEightSymmetricForms) {
  // An empty list has no first cube, which is reported by the return value.
  EXPECT_FALSE(ExpandFirstCube(list));
  ListEntry x;
  makeRandomCube(x, list.random());
  x.name = "x";
  add(x);
  ASSERT_TRUE(ExpandFirstCube(list));
  // The original plus its 48 forms. They are isomorphic to one another, yet the list's isomorphism
  // check, on by default, does not keep them out.
  ASSERT_EQ(list.count(), 49);
  EXPECT_EQ(list.entry(0).facelets, x.facelets);

  ListEntry reflected = x;
  reflected.applyWholeCubeSymmetry(3);
  EXPECT_EQ(list.entry(1).facelets, x.facelets);  // the identity comes first
  // The second form is the plain reflection, which fixes the order in which the generators are run
  // through.
  EXPECT_EQ(list.entry(2).facelets, reflected.facelets);
  std::set<Facelets> forms;
  for (int i = 1; i < 49; ++i) {
    forms.insert(list.entry(i).facelets);
    EXPECT_FALSE(list.entry(i).showSolver);
    ListEntry probe = list.entry(i);
    EXPECT_TRUE(probe.IsIsomorphic(x, false, false));
  }
  // The set drops equal forms, so 48 means that all differ. This needs a cube without symmetry of
  // its own, which is why a random one is used.
  EXPECT_EQ(forms.size(), 48u);
}

// ---------------------------------------------------------------------------------------------
// Cube menu

TEST_F(ListTest, WholeCubeTransformsKeepManeuversValid) {
  // The four transforms are reached by casting 0 to 3, so a change in the enumeration has to be
  // matched here.
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    list.CloseList();
    ListEntry c = cubeOf("R U2 F' D B L'", "named");
    add(c);
    ListEntry& e = list.entry(0);
    // This is the inverse of the generator "R U2 F' D B L'", written backwards with each turn
    // reversed, so it solves the same cube as the solver maneuver does.
    e.optimalManeuver = "L B' D' F U2 R' (6f*)";
    e.optimalLength = 6;
    list.OpenCubeMenu(0);
    TransformCube(list, static_cast<WholeCubeTransform>(t));

    EXPECT_NE(e.facelets, c.facelets);
    // Inverting a solving maneuver gives a generator of the cube. Building a cube from it must
    // give the transformed facelets, which proves that the moves were renamed in step with the
    // stickers.
    for (const std::string* solving : {&e.solverManeuver, &e.optimalManeuver})
      EXPECT_EQ(ListEntry(invertManeuverText(*solving)).facelets, e.facelets) << *solving;
    EXPECT_NE(e.optimalManeuver.find("(6f*)"), std::string::npos);
    EXPECT_EQ(e.twoPhaseLength, 6);
    EXPECT_EQ(e.optimalLength, 6);
    EXPECT_EQ(e.name, "named");

    // A status text holds no moves, so a transform has to leave it alone instead of reading its
    // letters as turns.
    e.optimalManeuver = "Status: Not Running";
    TransformCube(list, static_cast<WholeCubeTransform>(t));
    EXPECT_EQ(e.optimalManeuver, "Status: Not Running");
  }
  // The menu commands act on the stored popup index, and 5 is out of range for a list of one.
  list.popupIndex = 5;
  EXPECT_THROW(TransformCube(list, WholeCubeTransform::RotateUdAxis), std::out_of_range);
}

TEST_F(ListTest, InvertPermutation) {
  const ListEntry c = cubeOf("R U F'", "c");
  const ListEntry inverse = cubeOf("F U' R'", "inverse");
  ListEntry turnedInverse = inverse;
  // Turning the inverse makes row 1 isomorphic to the result without being equal to it, so the
  // question depends on the symmetry comparison.
  turnedInverse.applyWholeCubeSymmetry(2);
  add(turnedInverse);
  add(c);
  list.OpenCubeMenu(1);

  ui.queueAnswer(MsgAnswer::No);
  EXPECT_FALSE(InvertPermutation(list));
  EXPECT_EQ(ui.messages(), Strings{"Cube 1 is isomorphic to the inverted cube. Proceed?"});
  // Refusing leaves the cube as it was, so the second attempt below starts from the same state.
  EXPECT_EQ(list.entry(1).facelets, c.facelets);

  ui.queueAnswer(MsgAnswer::Yes);
  EXPECT_TRUE(InvertPermutation(list));
  const ListEntry& e = list.entry(1);
  EXPECT_EQ(e.facelets, inverse.facelets);
  // The old generator "R U F'" solves the inverted cube, so it becomes the solver maneuver. An
  // optimal result for the old cube no longer applies and goes back to the status text.
  EXPECT_EQ(e.solverManeuver, "R U F' ");
  EXPECT_EQ(e.optimalManeuver, "Status: Not Running");

  // A cube with an undefined sticker has no inverse.
  list.entry(0).facelets[0] = kFreeFacelet;
  list.OpenCubeMenu(0);
  ui.clearCalls();
  EXPECT_FALSE(InvertPermutation(list));
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(ListTest, ClipboardTakesTheBestManeuver) {
  struct Case {
    const char* solver;
    const char* optimal;
    const char* copied;
    const char* generator;
  };
  // The optimal maneuver is taken when it holds moves; a status text or an empty string falls back
  // to the solver. The generator reverses the order and each turn, so "U R" becomes "R' U'", while
  // F2 is its own inverse. The length note is carried over, after a second blank.
  const Case cases[] = {
      {"U R (2f)", "Status: Not Running", "U R (2f)", "R' U'  (2f)"},
      {"U R (2f)", "F2 (1f*)", "F2 (1f*)", "F2  (1f*)"},
      {"U R' (2f)", "", "U R' (2f)", "R U'  (2f)"},
      {"", "", "", ""},
  };
  add(cubeOf("R"));
  list.OpenCubeMenu(0);
  for (const Case& c : cases) {
    list.entry(0).solverManeuver = c.solver;
    list.entry(0).optimalManeuver = c.optimal;
    CopySolverToClipboard(list);
    EXPECT_EQ(ui.clipboardText(), c.copied);
    CopyGeneratorToClipboard(list);
    EXPECT_EQ(ui.clipboardText(), c.generator);
  }
}

TEST_F(ListTest, TransferCubeToFaceletEditor) {
  add(cubeOf("R"));
  add(cubeOf("U F2"));
  list.OpenCubeMenu(1);
  TransferCubeToFaceletEditor(list);
  // The editor gets the cube of the menu's row, not the first row, and is brought up once.
  EXPECT_EQ(list.editorCube().facelets, list.entry(1).facelets);
  EXPECT_EQ(list.editorCube().centerTwists, list.entry(1).centerTwists);
  EXPECT_EQ(display.editorShown, 1);
}

// ---------------------------------------------------------------------------------------------
// Which commands leave the list modified

TEST_F(ListTest, EveryChangeOfTheCubesOrTheirNamesMarksTheListModified) {
  // The flag says whether the command changes something that saving would write, so copying and
  // display toggles are expected to leave it clear.
  struct Case {
    const char* what;
    std::function<void(CubeList&)> command;
    bool modified;
  };
  const Case cases[] = {
      {"Remove Cube", [](CubeList& l) { l.RemoveCube(1); }, true},
      {"Delete selected Cubes",
       [](CubeList& l) {
         // DeleteSelected works on the selection alone, so a row has to be clicked first; the case
         // without a click shows that an empty selection changes nothing.
         l.ClickEntry(2, false, false);
         l.DeleteSelected();
       },
       true},
      {"Delete selected Cubes, none selected", [](CubeList& l) { l.DeleteSelected(); }, false},
      {"Rotate 1/4 about UD-axis",
       [](CubeList& l) {
         // Opening the menu sets the row the transform works on.
         l.OpenCubeMenu(0);
         TransformCube(l, WholeCubeTransform::RotateUdAxis);
       },
       true},
      {"Reflect at RL-plane",
       [](CubeList& l) {
         l.OpenCubeMenu(2);
         TransformCube(l, WholeCubeTransform::ReflectRlPlane);
       },
       true},
      {"Invert Permutation",
       [](CubeList& l) {
         l.OpenCubeMenu(1);
         InvertPermutation(l);
       },
       true},
      {"a new name", [](CubeList& l) { SetName(l, 0, "renamed"); }, true},
      {"the same name again", [](CubeList& l) { SetName(l, 0, "b"); }, false},
      {"Sort Cubes by Pattern Name", [](CubeList& l) { SortCubes(l, SortOrder::ByPatternName); },
       true},
      {"sorting a sorted list",
       [](CubeList& l) {
         SortCubes(l, SortOrder::ByPatternName);
         // The first sort moves b behind a and marks the list. Clearing the flag lets the second
         // sort show that it moves nothing.
         l.modified = false;
         SortCubes(l, SortOrder::ByPatternName);
       },
       false},
      {"Expand First Cube", [](CubeList& l) { ExpandFirstCube(l); }, true},
      {"Solver/Generator toggle", [](CubeList& l) { ToggleSolverShown(l, 0); }, false},
      {"Copy Solver to Clipboard",
       [](CubeList& l) {
         l.OpenCubeMenu(0);
         CopySolverToClipboard(l);
       },
       false},
      {"Transfer Cube to Facelet Editor",
       [](CubeList& l) {
         l.OpenCubeMenu(0);
         TransferCubeToFaceletEditor(l);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.CloseList();
    add(cubeOf("R U", "b"));
    add(cubeOf("F' D", "a"));
    add(cubeOf("L2 B", "c"));
    // Adding marks the list, so the flag is cleared after the last add and right before the
    // command.
    list.modified = false;  // as after saving
    c.command(list);
    EXPECT_EQ(list.modified, c.modified);
  }
}

// ---------------------------------------------------------------------------------------------
// Row controls

class RowCommandsTest : public ListTest {
 protected:
  // The base set-up has to run first, because the lines after it configure the list it provides.
  void SetUp() override {
    ListTest::SetUp();
    list.setSearchDrivers(&drivers);
    // The list reads the time through this function, so a test moves time on by assigning to now
    // instead of waiting.
    list.clock = [this] { return now; };
    add(cubeOf("R U", "e"));
  }
  ListEntry& e() { return list.entry(0); }

  double now = 100;
};

TEST_F(RowCommandsTest, IncompleteCubeIsRefused) {
  // A single undefined sticker is enough for the refusal, which comes before any search object is
  // created.
  e().facelets[1] = kFreeFacelet;
  ToggleSearch(list, 0);
  EXPECT_EQ(ui.messages(), Strings{"You cannot solve an incomplete cube!"});
  EXPECT_TRUE(drivers.log.empty());
  EXPECT_FALSE(e().running);
}

TEST_F(RowCommandsTest, TwoPhaseStartStopAndExhaustion) {
  // With the optimal box unchecked the toggle picks the two-phase search, creating its object on
  // first use and then starting a pass.
  ToggleSearch(list, 0);
  EXPECT_EQ(drivers.log, (Strings{"createTwoPhase e", "startTwoPhasePass e"}));
  EXPECT_TRUE(e().running);
  EXPECT_EQ(e().savedFacelets, e().facelets);

  ToggleSearch(list, 0);
  EXPECT_EQ(drivers.log.back(), "stopTwoPhase e");
  EXPECT_TRUE(e().running);  // cleared by the search's end handler, not here
  // The button changes at once on stopping, even though the running flag still waits for the
  // search to end.
  EXPECT_EQ(display.glyphs, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));

  // Stands in for the end handler; with the flag still set, the next toggle would count as another
  // stop.
  e().running = false;
  drivers.exhausted = true;
  drivers.log.clear();
  ToggleSearch(list, 0);
  EXPECT_TRUE(drivers.log.empty());  // the object exists: no second create, no pass
  EXPECT_EQ(ui.messages(), Strings{"The Two-Phase-Algorithm can not find a better solution."});
  EXPECT_FALSE(e().running);
}

TEST_F(RowCommandsTest, OptimalSearchKeepsItsStoppedTime) {
  e().optimal = true;
  ToggleSearch(list, 0);
  EXPECT_EQ(drivers.log, (Strings{"createOptimal e", "startOrResumeOptimal e"}));
  EXPECT_EQ(e().startTime, 100);
  EXPECT_EQ(e().optimalSavedFacelets, e().facelets);

  // The stop is recorded at 101 and the search resumes at 103.5, which makes 2.5 of stopped time.
  // The start stays at 100, so 103.5 - 100 - 2.5 leaves the 1 that was really spent searching.
  now = 101;
  ToggleSearch(list, 0);
  EXPECT_EQ(drivers.log.back(), "stopOptimal e");
  EXPECT_EQ(e().stopTime, 101);

  e().running = false;
  now = 103.5;
  ToggleSearch(list, 0);
  EXPECT_EQ(drivers.log.back(), "startOrResumeOptimal e");
  // Create, start, stop and resume make four: the existing search object is used again.
  EXPECT_EQ(drivers.log.size(), 4u);
  EXPECT_EQ(e().stoppedTotal, 2.5);
  EXPECT_EQ(e().startTime, 100);
}

TEST_F(RowCommandsTest, ProvenOptimalManeuverAsksBeforeSearchingAgain) {
  e().optimal = true;
  // The star in the length note marks the maneuver as proven optimal and triggers the question.
  e().optimalManeuver = "U' R' (2f*)";
  ui.queueAnswer(MsgAnswer::No);
  ToggleSearch(list, 0);
  EXPECT_EQ(ui.messages(),
            Strings{"The maneuver already is optimal. If you proceed you may loose optimality. "
                    "Proceed?"});
  EXPECT_TRUE(drivers.log.empty());

  // Nor can the box be unchecked.
  EXPECT_TRUE(SetOptimal(list, 0, false));
  EXPECT_TRUE(e().optimal);
}

TEST_F(RowCommandsTest, SetOptimalStopsTheOtherSolver) {
  drivers.createTwoPhase(e());
  drivers.createOptimal(e());
  drivers.log.clear();
  // Checking the box stops only the two-phase search and unchecking it stops only the optimal one,
  // so the solver being switched to is left alone.
  EXPECT_TRUE(SetOptimal(list, 0, true));
  EXPECT_FALSE(SetOptimal(list, 0, false));
  EXPECT_EQ(drivers.log, (Strings{"stopTwoPhase e", "stopOptimal e"}));
}

}  // namespace
}  // namespace qd::test
