#include "cube/ManeuverEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

class ManeuverEntry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
};

// The solved cube turned by (face, quarter turns) pairs, one turn call at a time.
FaceletCube turned(const std::vector<std::pair<int, int>>& turns) {
  FaceletCube c;
  for (const auto& [face, n] : turns)
    for (int i = 0; i < n; ++i) c.turn(face);
  return c;
}

FaceletCube typed(const std::string& text) {
  FaceletCube c;
  ApplyManeuverText(c, text);
  return c;
}

TEST_F(ManeuverEntry, TypedTextTurnsTheFacesItNames) {
  const struct {
    const char* text;
    std::vector<std::pair<int, int>> turns;
  } cases[] = {
      {"R U R' U'", {{R, 1}, {U, 1}, {R, 3}, {U, 3}}},
      {"R2 F3 D- L-1 B\xC2\xB2 U\xB2", {{R, 2}, {F, 3}, {D, 3}, {L, 3}, {B, 2}, {U, 2}}},
      {"  RUF  ", {{R, 1}, {U, 1}, {F, 1}}},
      // A slice turns the opposite face the other way, an anti-slice the same way.
      {"Rs", {{R, 1}, {L, 3}}},
      {"Ra", {{R, 1}, {L, 1}}},
      {"Us2 Fa3", {{U, 2}, {D, 2}, {F, 3}, {B, 3}}},
      // A power written before the mark is read after it.
      {"R's", {{R, 3}, {L, 1}}},
      {"F2a", {{F, 2}, {B, 2}}},
      {"(R U)F", {{R, 1}, {U, 1}, {F, 1}}},
      {"(R U R' U')2", {{R, 1}, {U, 1}, {R, 3}, {U, 3}, {R, 1}, {U, 1}, {R, 3}, {U, 3}}},
      {"D (R)3 (F", {{D, 1}, {R, 3}, {F, 1}}},
      // Lower-case face letters and other characters are not moves.
      {"r x R! ? U", {{R, 1}, {U, 1}}},
      {"(R)0 U", {{U, 1}}},
  };
  for (const auto& c : cases) {
    const FaceletCube got = typed(c.text);
    const FaceletCube want = turned(c.turns);
    EXPECT_EQ(got.facelets, want.facelets) << c.text;
    EXPECT_EQ(got.centerTwists, want.centerTwists) << c.text;
  }
}

TEST_F(ManeuverEntry, AppliesToTheCubeAsItStands) {
  FaceletCube c;
  ApplyManeuverText(c, "R U R' U'");
  ApplyManeuverText(c, "R U R' U'");
  EXPECT_EQ(c.facelets, typed("(R U R' U')2").facelets);
}

TEST_F(ManeuverEntry, AHugeRepeatCountCostsOnlyItsRemainder) {
  // R U has order 105 on the stickers and turns the R and U centres on by one each time, so
  // the cube repeats every 420 applications.
  const FaceletCube got = typed("(R U)1000000000000000001");
  FaceletCube want;
  for (uint64_t i = 0; i < 1000000000000000001ull % 420; ++i) ApplyManeuverText(want, "R U");
  EXPECT_EQ(got.facelets, want.facelets);
  EXPECT_EQ(got.centerTwists, want.centerTwists);
}

TEST_F(ManeuverEntry, TextAfterTheGroupWindowIsDropped) {
  // 250 x "R " fills the window after "("; the F after it is cut off.
  std::string text = "(";
  for (int i = 0; i < 250; ++i) text += "R ";
  text += "F)";
  const FaceletCube got = typed(text);
  EXPECT_EQ(got.facelets, turned({{R, 250}}).facelets);
  EXPECT_EQ(got.centerTwists, turned({{R, 250}}).centerTwists);
  EXPECT_EQ(normalizedManeuverText("R'a -1 U\xC2\xB2"), "Ra3 3 U2  ");
}

TEST(ManeuverEntryCheck, TextsTheReaderWouldSkipOrFlattenAreFound) {
  const struct {
    const char* text;
    const char* problem;  // empty: accepted
  } cases[] = {
      {"R U R' U'", ""},
      {"(R U R' U')2 F", ""},
      {"(R U)F (D)3", ""},
      {"R U F (3f)", ""},  // a list maneuver with its length comment
      {"r x R! ? U", ""},  // stray characters are still skipped
      {"", "The maneuver holds no move (U, R, F, D, L or B)."},
      {"   ", "The maneuver holds no move (U, R, F, D, L or B)."},
      {"hello world", "The maneuver holds no move (U, R, F, D, L or B)."},
      {"(3f)", "The maneuver holds no move (U, R, F, D, L or B)."},
      {"(R U", "The \"(\" at character 1 is never closed."},
      {"R U) F", "The \")\" at character 4 closes no \"(\"."},
      {")))(((", "The \")\" at character 1 closes no \"(\"."},
      {"(R (U F)2)3",
       "Groups in parentheses cannot be nested: \"(\" at character 4 is inside another group."},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> problem = maneuverEntryProblem(c.text);
    EXPECT_EQ(problem.value_or(""), c.problem) << c.text;
  }
}

}  // namespace
}  // namespace qd
