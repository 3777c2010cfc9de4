#include "control/Statistics.h"

#include <gtest/gtest.h>

#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "list/ListTestSupport.h"

namespace qd::test {
namespace {

TEST(CountMovesTest, CountsFaceLettersSlicesAndStopsAtTheName) {
  const struct {
    const char* text;
    int moves;
  } cases[] = {
      {"", 0},        {"R U' F2  (3f)", 3},           {"R U' F2  (3f*)", 3},
      {"Ua R Fs", 5}, {"R U //Name with U and R", 2}, {"Status: Searching depth 9...", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(countMoves(c.text), c.moves) << c.text;
}

// Independent of the cubie level: M is antisymmetric when, for some whole-cube symmetry T
// (built from the generators as maneuver text transformations), "T(M) M" brings the compared
// stickers home.
bool antisymmetricByText(const std::string& m, bool corners, bool edges) {
  const ListEntry solved;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 4; ++c)
        for (int d = 0; d < 2; ++d) {
          std::string t = m;
          for (int i = 0; i < a; ++i) t = transformManeuverText(t, 0);
          for (int i = 0; i < b; ++i) t = transformManeuverText(t, 1);
          for (int i = 0; i < c; ++i) t = transformManeuverText(t, 2);
          for (int i = 0; i < d; ++i) t = transformManeuverText(t, 3);
          const ListEntry product(t + " " + m);
          bool home = true;
          for (int p = 0; p < 8 && corners; ++p)
            for (const uint8_t f : cornerFacelet[p])
              home = home && product.facelets[f] == solved.facelets[f];
          for (int p = 0; p < 12 && edges; ++p)
            for (const uint8_t f : edgeFacelet[p])
              home = home && product.facelets[f] == solved.facelets[f];
          if (home) return true;
        }
  return false;
}

const char* const kManeuvers[] = {
    "",
    "R",
    "R2 U2",
    "R U F",
    "R U F' L2 D B' R2",
    "R U R' F2 D L' B",
    "F2 U' B L D2 R' U F",
    "U R2 F' D L2 B U' R F2 D' L B2 U R' F D2 L' B",
};

class StatisticsTest : public ListTest {};

TEST_F(StatisticsTest, AntisymmetryMeansSomeSymmetryTurnsTheCubeIntoItsInverse) {
  int yes = 0;
  int no = 0;
  for (const char* m : kManeuvers) {
    const bool expected = antisymmetricByText(m, true, true);
    EXPECT_EQ(isAntisymmetric(ListEntry(m)), expected) << m;
    (expected ? yes : no) += 1;
  }
  // Both verdicts occur, or the comparison proves little.
  EXPECT_GT(yes, 0);
  EXPECT_GT(no, 0);
}

TEST_F(StatisticsTest, AntisymmetryComparesOnlyThePiecesTheEntryDefines) {
  for (const char* m : kManeuvers) {
    for (const int mask : {1, 2}) {
      ListEntry cube(m);
      cube.placement.displayMask = mask;
      EXPECT_EQ(isAntisymmetric(cube), antisymmetricByText(m, mask != 2, mask != 1))
          << m << " mask " << mask;
    }
  }
  // A piece the entry needs but does not define: not antisymmetric.
  ListEntry partial;
  for (const uint8_t f : cornerFacelet[0]) partial.facelets[f] = kFreeFacelet;
  EXPECT_FALSE(isAntisymmetric(partial));
  partial.placement.displayMask = 2;
  EXPECT_TRUE(isAntisymmetric(partial));
}

TEST_F(StatisticsTest, CountsLengthsBySolverAndTheAntisymmetricCubes) {
  int antisymmetric = 0;
  const auto addWith = [&](const std::string& generator, const std::string& solver,
                           const std::string& optimal) {
    add(cubeOf(generator));
    ListEntry& e = list.entry(list.count() - 1);
    e.solverManeuver = solver;
    e.optimalManeuver = optimal;
    antisymmetric += antisymmetricByText(generator, true, true) ? 1 : 0;
  };
  const std::string m18 = "U R2 F' D L2 B U' R F2 D' L B2 U R' F D2 L' B  (18f*)";
  const std::string m20 = "U R2 F' D L2 B U' R F2 D' L B2 U R' F D2 L' B U R  (20f)";
  addWith(kManeuvers[4], "", m18);
  addWith(kManeuvers[5], "", m18);
  addWith(kManeuvers[6], m20, "Status: Not Running");
  addWith("", "", "Status: Not Running");  // not solved yet
  std::string m31;
  for (int i = 0; i < 31; ++i) m31 += "R U ";
  addWith(kManeuvers[7], m31, "Status: Not Running");

  const std::vector<std::string> expected = {
      "Number of Cubes: 5",
      "Cubes not solved yet: 1",
      "---------------------------------------------------------------",
      "Cubes solved optimally: 2",
      "",
      "18f*:      2",
      "---------------------------------------------------------------",
      "Cubes solved with Two-Phase-Algorithm: 2",
      "",
      "20f:      1",
      "more than 30f:      1",
      "---------------------------------------------------------------",
      "Cubes with antisymmetry: " + std::to_string(antisymmetric),
      "---------------------------------------------------------------",
  };
  EXPECT_EQ(GenerateStatistics(list), expected);
}

}  // namespace
}  // namespace qd::test
