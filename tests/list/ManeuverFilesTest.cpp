#include "list/ManeuverFiles.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cube/CubeDefs.h"
#include "cube/Notation.h"
#include "cube/RandomCube.h"
#include "list/ListEntry.h"
#include "list/ListTestSupport.h"
#include "platform/AtomicFile.h"
#include "support/TestDir.h"

namespace qd::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Whether a temporary file of a save of `name` (name.part.XXXXXX) is left in the folder.
bool hasPartFile(const fs::path& folder, const std::string& name) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(name + ".part")) return true;
  return false;
}

constexpr char kSolvedLine[] =
    "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR ";

// The cube made by turning faces of the solved cube, each (face, quarter turns).
Facelets turned(std::initializer_list<std::pair<int, int>> turns) {
  ListEntry c;
  for (auto [face, power] : turns)
    for (int i = 0; i < power; ++i) c.turn(face);
  return c.facelets;
}

class ManeuverFilesTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    dir = test::freshTestDir("quadrelle-files");
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
};

// ---------------------------------------------------------------------------------------------
// Lines read

TEST_F(ManeuverFilesTest, WhatALineBecomes) {
  struct Case {
    const char* line;
    Facelets cube;
    const char* solver;
    const char* optimal;
    bool isOptimal;
    int twoPhaseLength;
    int optimalLength;
    const char* name;
  };
  const Facelets solved = ListEntry().facelets;
  const Case cases[] = {
      {"R U R' U'", turned({{R, 1}, {U, 1}, {R, 3}, {U, 3}}), "U R U' R' ", "Status: Not Running",
       false, 4, 30, ""},
      {"R2 F' (5f*)", turned({{R, 2}, {F, 3}}), "", "F R2  (5f*)", true, 31, 2, ""},
      {"R U2 (3f)   //My Name ", turned({{R, 1}, {U, 2}}), "U2 R'  (3f)", "Status: Not Running",
       false, 2, 30, "My Name"},
      {"F3 B- L\xb2 D", turned({{F, 3}, {B, 3}, {L, 2}, {D, 1}}), "D' L2 B F ",
       "Status: Not Running", false, 4, 30, ""},
      {kSolvedLine, solved, "", "Status: Not Running", false, 31, 30, ""},
      // Lower-case letters count for the facelet test...
      {"uf ur ub ul df dr db dl fr fl br bl ufr urb ubl ulf drf dfl dlb dbr", solved, "",
       "Status: Not Running", false, 31, 30, ""},
      // ...but are no moves.
      {"r u", solved, "", "Status: Not Running", false, 0, 30, ""},
      {"", solved, "", "Status: Not Running", false, 0, 30, ""},
  };
  std::string file;
  for (const Case& c : cases) file += std::string(c.line) + "\r\n";
  ASSERT_EQ(loadManeuverFile(list, write("lines.txt", file)).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(list.count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < list.count(); ++i) {
    const Case& c = cases[i];
    const ListEntry& e = list.entry(i);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(e.facelets, c.cube);
    EXPECT_EQ(e.solverManeuver, c.solver);
    EXPECT_EQ(e.optimalManeuver, c.optimal);
    EXPECT_EQ(e.optimal, c.isOptimal);
    EXPECT_EQ(e.twoPhaseLength, c.twoPhaseLength);
    EXPECT_EQ(e.optimalLength, c.optimalLength);
    EXPECT_EQ(e.name, c.name);
    EXPECT_FALSE(e.showSolver);
  }
  EXPECT_FALSE(list.modified) << "the list holds the file and nothing else";
  EXPECT_EQ(list.currentFileName, dir / "lines.txt");
  EXPECT_EQ(list.caption(), "lines.txt - Quadrelle 4.64");
}

TEST_F(ManeuverFilesTest, LineEndsAndCarriageReturns) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> lengths;  // twoPhaseLength of each cube read
  };
  const Case cases[] = {
      {"CR LF", "R\r\nU F\r\n", {1, 2}},
      {"LF only", "R\nU F\n", {1, 2}},
      {"no final line end", "R\nU F", {1, 2}},
      // CR alone ends a line too: reading it as nothing ran the lines into one cube.
      {"CR only", "R U F\rD' L2\r", {3, 2}},
      {"CR, LF and CR LF mixed", "R\r\rU\r\nF\rB\n", {1, 0, 1, 1, 1}},
      {"LF CR is two line ends", "R\n\rU", {1, 0, 1}},
      {"empty lines are solved cubes", "R\n\nU\n", {1, 0, 1}},
      {"a lone CR LF", "\r\n", {0}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.CloseList();
    const LoadResult r = loadManeuverFile(list, write("ends.txt", c.bytes));
    EXPECT_EQ(r.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(r.lines, static_cast<int>(c.lengths.size()));
    std::vector<int> lengths;
    for (int i = 0; i < list.count(); ++i) lengths.push_back(list.entry(i).twoPhaseLength);
    EXPECT_EQ(lengths, c.lengths);
  }
}

// The bytes of a file loaded from memory give what the file gives: the same lines, cubes,
// reports and file name, down to a CR LF split between two blocks of the file reader.
TEST_F(ManeuverFilesTest, BytesInMemoryLoadAsTheirFileDoes) {
  const std::string block(65535, ' ');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR, LF and CR LF mixed", "R\r\rU\r\nF\rB\n"},
      {"no final line end", "R\nU F"},
      {"lines without a cube", "R\nhello\n(3f)\n//name\n"},
      {"named cubes", "R U F  //one\r\nD' L2   //two\r\n"},
      {"CR LF across the reader's blocks", "U" + block.substr(1) + "\r\nF\r\n"},
      {"a line too long", "R\n" + std::string(kMaxManeuverLineLength + 1, 'U') + "\nF\n"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list.CloseList();
    const fs::path file = write("bytes.txt", c.bytes);
    const LoadResult fromFile = loadManeuverFile(list, file);
    std::vector<ListEntry> fileCubes;
    for (int i = 0; i < list.count(); ++i) fileCubes.push_back(list.entry(i));
    list.CloseList();
    const LoadResult fromMemory = loadManeuverText(list, c.bytes, file);
    EXPECT_EQ(fromMemory.outcome, fromFile.outcome);
    EXPECT_EQ(fromMemory.lines, fromFile.lines);
    EXPECT_EQ(fromMemory.badLine, fromFile.badLine);
    EXPECT_EQ(fromMemory.noCubeLines, fromFile.noCubeLines);
    ASSERT_EQ(list.count(), static_cast<int>(fileCubes.size()));
    for (int i = 0; i < list.count(); ++i) {
      EXPECT_EQ(list.entry(i).facelets, fileCubes[i].facelets) << "cube " << i + 1;
      EXPECT_EQ(list.entry(i).name, fileCubes[i].name) << "cube " << i + 1;
    }
    if (fromFile.outcome == LoadOutcome::Loaded) {
      EXPECT_EQ(list.currentFileName, file);
    }
  }
}

// A file that cannot be read to its end changes nothing: not the list, not its file name, not
// the caption; nothing is asked; the message names the line.
TEST_F(ManeuverFilesTest, TooLongLineLeavesTheListAsItWas) {
  add(cubeOf("B", "before"));
  list.modified = false;
  const std::string longest = "U" + std::string(kMaxManeuverLineLength - 1, ' ');
  const std::string tooLong(kMaxManeuverLineLength + 1, 'x');
  const fs::path p = write("long.txt", "R\r\n" + longest + "\r\n" + tooLong + "\r\nF\r\n");
  display.captions.clear();

  const LoadResult r = loadManeuverFile(list, p);
  EXPECT_EQ(r.outcome, LoadOutcome::LineTooLong);
  EXPECT_EQ(r.badLine, 3);
  EXPECT_EQ(names(), Strings{"before"});
  EXPECT_FALSE(list.modified);
  EXPECT_EQ(list.currentFileName, "untitled.txt");
  EXPECT_TRUE(display.captions.empty());
  EXPECT_TRUE(ui.messages().empty());  // not even the discard question

  // The menu command says why.
  ui.queueFile(p);
  const std::optional<LoadResult> menu = LoadManeuvers(list);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->outcome, LoadOutcome::LineTooLong);
  EXPECT_EQ(ui.messages(),
            Strings{"No valid Input. Loading aborted.\nLine 3 is longer than 65536 characters. "
                    "Nothing was loaded."});
  EXPECT_EQ(ui.calls().back().title, "");
  EXPECT_EQ(names(), Strings{"before"});
  EXPECT_EQ(list.caption(), "untitled.txt - Quadrelle 4.64");
}

// Lines that are neither a facelet line nor hold a move still load as the solved cube, but are
// reported once after loading; blank lines, a comment alone and a name alone are solved cubes
// on purpose.
TEST_F(ManeuverFilesTest, LinesWithoutACubeAreReported) {
  const std::string file =
      "R\n"            // 1
      "hello world\n"  // 2 reported
      "\n"             // 3
      "(R U\n"         // 4 reported
      ")))(((\n"       // 5 reported
      "  (0f) \n"      // 6
      "//named\n"      // 7
      "()F\n"          // 8 reported: the F is in no move part
      "   \t\n"        // 9
      "F (OLL)\n";     // 10
  const fs::path p = write("junk.txt", file);
  ui.queueFile(p);
  const std::optional<LoadResult> r = LoadManeuvers(list);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, LoadOutcome::Loaded);
  EXPECT_EQ(r->noCubeLines, (std::vector<int>{2, 4, 5, 8}));
  EXPECT_EQ(list.count(), 10);
  for (int line : r->noCubeLines)
    EXPECT_EQ(list.entry(line - 1).facelets, ListEntry().facelets) << line;
  EXPECT_EQ(ui.messages(), Strings{"4 lines held no cube and were read as the solved cube: "
                                   "lines 2, 4, 5, 8"});
  EXPECT_EQ(ui.calls().back().title, "Maneuver Window");

  // A clean file says nothing.
  list.CloseList();
  ui.clearCalls();
  ui.queueFile(write("clean.txt", "R\n\nU\n"));
  ASSERT_TRUE(LoadManeuvers(list));
  EXPECT_TRUE(ui.messages().empty());

  EXPECT_EQ(noCubeReport({}), "");
  EXPECT_EQ(noCubeReport({7}), "1 line held no cube and was read as the solved cube: line 7");
  EXPECT_EQ(noCubeReport({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
            "12 lines held no cube and were read as the solved cube: lines 1, 2, 3, 4, 5, 6, 7, "
            "8, 9, 10 and 2 more");
}

// Files keep their lenient reading; a line that typed text would read as another cube (common
// notation pasted into a file) is found so that the commands can say so.
TEST_F(ManeuverFilesTest, LinesThatTypedTextReadsAsOtherCubesAreFound) {
  const struct {
    const char* line;
    bool other;
  } cases[] = {
      {"r U R' U' r' F R F'", true},  // the file skips r
      {"[R, U]", true},               // the file reads R U
      {"y R", true},                  // the turn of the face that y brought to the right: F
      {"R2 u   //name", true},
      {"R U R' U'", false},
      {"R2' F", false},
      {"R2 F' (5f*)", false},
      {"R U (18f)   //x", false},
      {"U2 (OLL 21)", false},  // no typed maneuver: O is no move
      {"nonsense", false},
      {"", false},
      {"UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readsOtherwiseAsTyped(c.line), c.other) << c.line;

  const LoadResult r = loadManeuverFile(list, write("typed.txt", "R\n[R, U]\n(R U)3\nr U\n"));
  EXPECT_EQ(r.noCubeLines, (std::vector<int>{3}));
  EXPECT_EQ(r.otherAsTypedLines, (std::vector<int>{2, 4})) << "line 3 is told once";
  EXPECT_EQ(list.entry(1).facelets, readManeuverLine("R U").cube.facelets) << "read as before";
  EXPECT_EQ(otherAsTypedReport({}), "");
  EXPECT_EQ(otherAsTypedReport({4}),
            "1 line was read as maneuver files are, which skip wide turns, slices, rotations, "
            "brackets and the counts of groups; typed, it says another cube: line 4");
}

TEST_F(ManeuverFilesTest, EscapeStopsAfterTheCurrentLine) {
  list.cancelRequested = true;  // an old ESC does not count
  loop.post([this] { list.cancelRequested = true; });
  const LoadResult r = loadManeuverFile(list, write("esc.txt", "R\nU\nF\n"));
  EXPECT_EQ(r.outcome, LoadOutcome::Cancelled);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.caption(), "esc.txt - Quadrelle 4.64");
}

TEST_F(ManeuverFilesTest, SkipIsomorphicsWhenLoading) {
  // L is R seen from the other side: the two lines are symmetric cubes.
  const fs::path p = write("sym.txt", "R\r\nL\r\n");
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    list.CloseList();
    display.captions.clear();
    list.options.skipIsomorphicsWhenLoading = skip;
    list.isomorphismCheck = true;
    const LoadResult r = loadManeuverFile(list, p);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(list.count(), skip ? 1 : 2);
    EXPECT_TRUE(list.isomorphismCheck);
    EXPECT_EQ(display.captions,
              (Strings{"loading, press ESC to cancel... sym.txt - Quadrelle 4.64",
                       "loading cube 1, press ESC to cancel... sym.txt - Quadrelle 4.64",
                       "loading cube 2, press ESC to cancel... sym.txt - Quadrelle 4.64",
                       "sym.txt - Quadrelle 4.64"}));
  }
}

TEST_F(ManeuverFilesTest, QuestionsBeforeLoadingOverAList) {
  const std::string discard =
      "Do you want to discard the Cubes in the Main Window before loading the maneuvers?";
  const std::string patterns =
      "All patterns without generators in the Output Window will be discarded. Continue anyway?";
  struct Case {
    const char* what;
    bool withPattern;  // the list also holds an entry without any maneuver text
    std::vector<MsgAnswer> answers;
    LoadOutcome outcome;
    Strings names;
    Strings messages;
  };
  const Case cases[] = {
      {"cancel", false, {MsgAnswer::Cancel}, LoadOutcome::Declined, {"old"}, {discard}},
      {"no appends", false, {MsgAnswer::No}, LoadOutcome::Loaded, {"old", "new"}, {discard}},
      {"yes replaces", false, {MsgAnswer::Yes}, LoadOutcome::Loaded, {"new"}, {discard}},
      {"pattern kept",
       true,
       {MsgAnswer::Yes, MsgAnswer::No},
       LoadOutcome::Declined,
       {"old", "pattern"},
       {discard, patterns}},
      {"pattern dropped",
       true,
       {MsgAnswer::Yes, MsgAnswer::Yes},
       LoadOutcome::Loaded,
       {"new"},
       {discard, patterns}},
  };
  const fs::path p = write("new.txt", "R U //new\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.CloseList();
    add(cubeOf("F", "old"));
    if (c.withPattern) {
      ListEntry pattern = cubeOf("", "pattern");
      pattern.optimalManeuver.clear();
      add(pattern);
    }
    ui.clearCalls();
    display.hides = 0;
    for (MsgAnswer a : c.answers) ui.queueAnswer(a);
    EXPECT_EQ(loadManeuverFile(list, p).outcome, c.outcome);
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(ui.messages(), c.messages);
    EXPECT_EQ(ui.calls().front().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(display.hides, c.names == Strings{"new"} ? 1 : 0);
    // Only a list that now holds exactly the file has nothing to save.
    EXPECT_EQ(list.modified, c.names != Strings{"new"});
  }
}

TEST_F(ManeuverFilesTest, UnreadableFileLeavesTheListAlone) {
  add(cubeOf("R", "kept"));
  const fs::path missing = dir / "missing.txt";
  try {
    loadManeuverFile(list, missing);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(names(), Strings{"kept"});
  EXPECT_EQ(list.currentFileName, "untitled.txt");
  EXPECT_TRUE(ui.messages().empty());

  // Nor is a folder a maneuver file.
  EXPECT_THROW(loadManeuverFile(list, dir), FileError);

  // The menu command shows the error instead.
  ui.queueFile(missing);
  EXPECT_EQ(LoadManeuvers(list), std::nullopt);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.calls().back().title, "Error");
  ui.queueFile(std::nullopt);
  EXPECT_EQ(LoadManeuvers(list), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Lines written

TEST(ManeuverFileLine, Forms) {
  struct Case {
    const char* what;
    const char* solver;
    const char* optimal;
    const char* name;
    std::vector<std::pair<int, uint8_t>> stickers;  // changed facelets of the solved cube
    const char* line;
  };
  const Case cases[] = {
      {"named", "U R U' R'  (4f)", "Status: Not Running", "Sexy", {}, "R U R' U'  (4f)   //Sexy"},
      {"unnamed", "U R U' R' ", "Status: Not Running", "", {}, "R U R' U'  "},
      {"optimal first", "B", "F R2  (5f*)", "", {}, "R2 F'  (5f*) "},
      {"no maneuver", "", "Status: Not Running", "ignored", {}, kSolvedLine},
      {"uncoloured stickers",
       "",
       "",
       "",
       {{7, kFreeFacelet}, {8, kMarkerFacelet}, {19, F + kHatched}},
       "NF UR UB UL DF DR DB DL FR FL BR BL NFR URB UBL ULF DRF DFL DLB DBR "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListEntry e;
    e.solverManeuver = c.solver;
    e.optimalManeuver = c.optimal;
    e.name = c.name;
    for (auto [index, value] : c.stickers) e.facelets[index] = value;
    EXPECT_EQ(maneuverFileLine(e), c.line);
  }
}

TEST_F(ManeuverFilesTest, SaveAndLoadRoundTrip) {
  ListEntry named = cubeOf("R U R' U' (4f)", "Sexy");
  ListEntry optimal = cubeOf("R2 F' (2f*)");
  ListEntry unnamed = cubeOf("D L2 B'");
  ListEntry random;
  makeRandomCube(random, list.random());
  random.name = "lost";  // facelet lines carry no name
  for (const ListEntry& c : {named, optimal, unnamed, random}) add(c);

  const fs::path p = dir / "round.txt";
  write("round.txt", "old contents");
  saveManeuverFile(list, p);
  EXPECT_FALSE(list.modified);
  EXPECT_EQ(list.currentFileName, p);
  EXPECT_EQ(list.caption(), "round.txt - Quadrelle 4.64");
  EXPECT_FALSE(hasPartFile(dir, "round.txt"));

  const std::string text = read(p);
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "R U R' U'  (4f)   //Sexy\r\nR2 F'  (2f*) \r\n");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

  CubeList back(ui, loop);
  ASSERT_EQ(loadManeuverFile(back, p).lines, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.entry(i).facelets, list.entry(i).facelets);
    EXPECT_EQ(back.entry(i).solverManeuver, list.entry(i).solverManeuver);
    EXPECT_EQ(back.entry(i).optimalManeuver, list.entry(i).optimalManeuver);
    EXPECT_EQ(back.entry(i).optimal, list.entry(i).optimal);
  }
  EXPECT_EQ(back.entry(0).name, "Sexy");
  EXPECT_EQ(back.entry(0).solverManeuver, "U R U' R'  (4f)");
  EXPECT_EQ(back.entry(3).name, "");
}

// Every line the reader accepts survives load, save, load: the same cubes with the same texts,
// and a second save writes the same file as the first (no line grows).
TEST_F(ManeuverFilesTest, LoadSaveLoadKeepsEveryLine) {
  std::string eightOfEach;
  for (int n = 0; n < 8; ++n) eightOfEach += "R2 L2 U2 D2 F2 B2 ";
  // "R U //" and a name: the longest line whose saved form ("R U    //name") still fits.
  const std::string longName(kMaxManeuverLineLength - 9, 'n');
  const Strings lines = {
      "R U R' U' (OLL 21)",
      "D(L",
      "()F",
      "*)",
      "R U *)",
      "R2 (2f*) //Status",
      "F //Status: Not Running",
      "U (Status 1f*)",
      eightOfEach,
      "R U //" + longName,
      "R U //" + std::string(292, 'm'),  // 298 characters, three more when saved
      "RUF(3f)",
      "uf ur ub ul df dr db dl fr fl br bl ufr urb ubl ulf drf dfl dlb dbr",
      "NF UR UB UL DF DR DB DL FR FL BR BL NFR URB UBL ULF DRF DFL DLB DBR ",
      "hello world",
      "",
  };
  std::string file;
  for (const std::string& l : lines) file += l + "\n";
  ASSERT_EQ(loadManeuverFile(list, write("in.txt", file)).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(list.count(), static_cast<int>(lines.size()));

  const fs::path once = dir / "once.txt";
  const fs::path twice = dir / "twice.txt";
  saveManeuverFile(list, once);
  CubeList back(ui, loop);
  ASSERT_EQ(loadManeuverFile(back, once).outcome, LoadOutcome::Loaded);
  ASSERT_EQ(back.count(), list.count());
  for (int i = 0; i < list.count(); ++i) {
    SCOPED_TRACE(lines[i].substr(0, 40));
    const ListEntry& a = list.entry(i);
    const ListEntry& b = back.entry(i);
    EXPECT_EQ(b.facelets, a.facelets);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.solverManeuver, a.solverManeuver);
    EXPECT_EQ(b.optimalManeuver, a.optimalManeuver);
    EXPECT_EQ(b.optimal, a.optimal);
    // Without a maneuver the entry is written as stickers, whose length is "none" (31).
    if (!bestSolvingManeuver(a).empty()) {
      EXPECT_EQ(b.twoPhaseLength, a.twoPhaseLength);
      EXPECT_EQ(b.optimalLength, a.optimalLength);
    }
  }
  saveManeuverFile(back, twice);
  EXPECT_EQ(read(twice), read(once));

  // The lines of the issue that went wrong: comment letters turned the cube, the eight-of-each
  // maneuver was read as stickers.
  EXPECT_EQ(list.entry(0).facelets, ListEntry("R U R' U'").facelets);
  EXPECT_EQ(list.entry(0).solverManeuver, "U R U' R'  (OLL 21)");
  EXPECT_EQ(list.entry(8).twoPhaseLength, 48);
  EXPECT_EQ(list.entry(10).name, std::string(292, 'm'));
  EXPECT_EQ(list.entry(13).facelets[7], kFreeFacelet);  // as written for uncoloured stickers
}

// The writer keeps to the reader's limit: a line that would be too long is refused before the
// file is touched, and the message names the cube.
TEST_F(ManeuverFilesTest, ALineTooLongToReadBackIsNotWritten) {
  add(cubeOf("R", "short"));
  add(cubeOf("R U", std::string(kMaxManeuverLineLength, 'n')));
  const fs::path p = write("kept.txt", "R\r\n");
  list.currentFileName = "untitled.txt";
  try {
    saveManeuverFile(list, p);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("Cube 2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(read(p), "R\r\n");
  EXPECT_TRUE(list.modified);
  EXPECT_EQ(list.currentFileName, "untitled.txt");
}

TEST_F(ManeuverFilesTest, FailedSaveNamesTheFileAndKeepsTheListUnsaved) {
  add(cubeOf("R"));
  const fs::path p = dir / "no such folder" / "cubes.txt";
  try {
    saveManeuverFile(list, p);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("cubes.txt"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(list.modified);
  EXPECT_EQ(list.currentFileName, "untitled.txt");

  // A folder in the way of the file: the folder stays as it was.
  fs::create_directories(dir / "taken.txt" / "inside");
  EXPECT_THROW(saveManeuverFile(list, dir / "taken.txt"), FileError);
  EXPECT_TRUE(fs::is_directory(dir / "taken.txt" / "inside"));
  EXPECT_FALSE(hasPartFile(dir, "taken.txt"));

  // The menu command adds the extension and reports failures in a box.
  ui.queueFile(dir / "menu");
  EXPECT_TRUE(SaveManeuvers(list));
  EXPECT_TRUE(fs::exists(dir / "menu.txt"));
  ui.queueFile(p);
  EXPECT_FALSE(SaveManeuvers(list));
  EXPECT_EQ(ui.calls().back().title, "Error");
}

}  // namespace
}  // namespace qd::test
