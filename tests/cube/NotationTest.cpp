// The two readings of cube text: the strict one refuses what the lenient one of the maneuver
// files skips, and both give the same cube for text they both accept.
#include "cube/Notation.h"

#include <gtest/gtest.h>

#include "cube/NotationReader.h"

namespace qd {
namespace {

TEST(Notation, BothReadingsGiveOneCubeForTextBothAccept) {
  const char* texts[] = {
      "R U' F2 D B'", "R U R' U' (4f)   //Sexy",
      "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",
      "UR UF UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR",  // two edges swapped
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const CubeInput strict = readCubeInput(text);
    const FaceletCube lenient = readManeuverLine(text).cube;
    if (strict.cube) {
      EXPECT_EQ(strict.cube->facelets, lenient.facelets);
    } else {
      // A facelet line that is no position: read as written by the file reading, refused here.
      EXPECT_NE(strict.fault, "");
      EXPECT_EQ(readManeuverLine(text).twoPhaseLength, 31);
    }
  }
  EXPECT_FALSE(readCubeInput(texts[3]).cube);
  EXPECT_EQ(readManeuverLine(texts[1]).name, "Sexy");
  // The solution the file line carries solves the cube it made.
  ManeuverLine named = readManeuverLine(texts[1]);
  named.cube.applyManeuver(named.solverManeuver);
  EXPECT_EQ(named.cube.facelets, FaceletCube().facelets);
}

TEST(Notation, WhatTheFileReadingSkipsIsAFaultWhenTyped) {
  struct Case {
    const char* text;
    const char* fault;  // of the strict reading
  } cases[] = {
      {"R Q U",
       "unexpected character 'Q' at position 3 of the maneuver (moves are U R F D L B, Rw or r, "
       "M E S and x y z, each optionally followed by 2, ' or 2'; groups (...)3, [A, B] and [A: "
       "B])"},
      {"R U (4f", "the comment \"(\" is not closed"},
      {"R U (2f) F", "unexpected text after the comment: \"F\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(maneuverFault(c.text), c.fault);
    const CubeInput strict = readCubeInput(c.text);
    EXPECT_FALSE(strict.cube);
    EXPECT_EQ(strict.fault, c.fault);
    EXPECT_GT(readManeuverLine(c.text).twoPhaseLength, 0);  // the lenient reading turns the moves
  }
  EXPECT_EQ(maneuverFault("R2 U' F3 D- L\xB2 B\xC2\xB2 (6f) // name"), "");
}

}  // namespace
}  // namespace qd

namespace qd {
namespace {

TEST(Notation, CentreTwistsComeFromTheMovesOrAfterTheBar) {
  struct Case {
    const char* text;
    std::array<uint8_t, 6> twists;  // U R F D L B
  } cases[] = {
      {"R U", {1, 1, 0, 0, 0, 0}},
      {"R U R' U'", {0, 0, 0, 0, 0, 0}},
      {"R2 F'", {0, 2, 3, 0, 0, 0}},
      {"R2 | U0 R0 F0 D0 L0 B0", {0, 0, 0, 0, 0, 0}},
      {"R U | B3 L0 D0 F0 R1 U0", {0, 1, 0, 0, 0, 3}},
      {"UUUUUUUUU RRRRRRRRR FFFFFFFFF DDDDDDDDD LLLLLLLLL BBBBBBBBB", {0, 0, 0, 0, 0, 0}},
      {"UUUUUUUUU RRRRRRRRR FFFFFFFFF DDDDDDDDD LLLLLLLLL BBBBBBBBB | U2 R0 F0 D0 L0 B0",
       {2, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const CubeInput in = readCenterTwistedCubeInput(c.text);
    ASSERT_TRUE(in.cube) << c.text << ": " << in.fault;
    EXPECT_EQ(in.cube->centerTwistMode, 1) << c.text;
    EXPECT_EQ(in.cube->centerTwists, c.twists) << c.text;
  }
  // The bar changes nothing of the pieces.
  EXPECT_EQ(readCenterTwistedCubeInput("R U | U0 R0 F0 D0 L0 B0").cube->facelets,
            readCubeInput("R U").cube->facelets);
}

TEST(Notation, CentreTwistsThatNoCubeHasAreFaults) {
  struct Case {
    const char* text;
    const char* fault;  // a part of the message
  } cases[] = {
      {"R | U0 R0 F0 D0 L0 B0", "do not fit the corners"},
      {"R2 | U1 R0 F0 D0 L0 B0", "do not fit the corners"},
      {"R U | U1 R1 F0 D0 L0", "six centre twists are needed, not 5"},
      {"R U | U1 R1 F0 D0 L0 B0 U0", "given twice"},
      {"R U | U1 R1 F0 D0 L0 U0", "given twice"},
      {"R U | U1 R4 F0 D0 L0 B0", "\"R4\" is no centre twist"},
      {"R U | U1 R1 F0 D0 L0 X0", "\"X0\" is no centre twist"},
      {"R U | U1 R1 F0 D0 L0 B", "\"B\" is no centre twist"},
      {"R Q | U0 R0 F0 D0 L0 B0", "unexpected character 'Q'"},
  };
  for (const Case& c : cases) {
    const CubeInput in = readCenterTwistedCubeInput(c.text);
    EXPECT_FALSE(in.cube) << c.text;
    EXPECT_NE(in.fault.find(c.fault), std::string::npos) << c.text << ": " << in.fault;
  }
}

}  // namespace
}  // namespace qd

namespace qd {
namespace {

// What the command line, the library and the service refused before and read now.
TEST(Notation, TheStrictReadingTakesTheCommonNotation) {
  for (const char* text :
       {"R2' U", "Rw U r'", "x y z", "M E S", "(R U)3", "[R, U]", "[R U R': D]", "R-1",
        "R\xE2\x80\x99 U\xC2\xB4 F`", "M2 U M2 U2 M2 U M2 // H perm", "R U R' U' (OLL 21)"}) {
    SCOPED_TRACE(text);
    const CubeInput in = readCubeInput(text);
    ASSERT_TRUE(in.cube) << in.fault;
    EXPECT_EQ(in.cube->facelets, readManeuver(text).cube().facelets);
    EXPECT_EQ(maneuverFault(text), "");
  }
  // The face turns of the maneuver files read as they always did.
  EXPECT_EQ(readCubeInput("R U2 F' (3f*)").cube->facelets,
            readManeuverLine("R U2 F' (3f*)").cube.facelets);
}

}  // namespace
}  // namespace qd

namespace qd {
namespace {

TEST(Notation, AColourStringInAnySchemeIsReadByItsCentres) {
  // The cube R in face letters, and the same in the colours of a common scheme.
  const std::string faces = "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB";
  std::string colours = faces;
  for (char& c : colours) c = "WRGYOB"[std::string("URFDLB").find(c)];
  const CubeInput want = readCubeInput(faces);
  ASSERT_TRUE(want.cube);
  for (const std::string& text :
       {colours, std::string("wwgwwgwwg rrrrrrrrr ggyggyggy yybyybyyb ooooooooo wbbwbbwbb")}) {
    SCOPED_TRACE(text);
    const CubeInput in = readCubeInput(text);
    ASSERT_TRUE(in.cube) << in.fault;
    EXPECT_EQ(in.cube->facelets, want.cube->facelets);
  }
  struct Case {
    std::string text;
    const char* fault;
  } cases[] = {
      {"Q" + colours.substr(1),
       "sticker U1 has the colour Q, which no centre has (the centres "
       "are WRGYOB)"},
      {colours.substr(0, 13) + "W" + colours.substr(14), "the centres show the colour W twice"},
      {colours.substr(0, 20) + "W" + colours.substr(21), "wrong letter counts"},
  };
  for (const Case& c : cases) {
    const CubeInput in = readCubeInput(c.text);
    EXPECT_FALSE(in.cube) << c.text;
    EXPECT_EQ(in.fault.rfind(c.fault, 0), 0u) << in.fault;
  }
}

}  // namespace
}  // namespace qd
