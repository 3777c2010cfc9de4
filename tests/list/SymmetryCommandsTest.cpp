// "Arrange Selected Symmetric Cubes", "Add Symmetry Info for Selected Cubes" and "Add all
// Nonisomorphic Inverse Cubes" on a real list; symmetries checked by the test's own
// conjugation.
#include "list/SymmetryCommands.h"

#include <gtest/gtest.h>

#include "list/ListTestSupport.h"
#include "patterns/SymmetryCheck.h"

namespace qd::test {
namespace {

class SymmetryCommandsTest : public ListTest {
 protected:
  void selectAll() {
    for (int i = 0; i < list.count(); ++i) list.entry(i).selected = true;
  }
};

bool solvedBy(const FaceletCube& cube, const std::string& maneuver) {
  FaceletCube c = cube;
  c.applyManeuver(maneuver);
  return c.facelets == FaceletCube().facelets;
}

TEST_F(SymmetryCommandsTest, SymmetryInfoNamesTheTypeAndTheAntiSymmetryGroup) {
  struct Case {
    const char* maneuver;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"", "", "Oh{I}"},     // solved: every symmetry, and its own inverse
      {"U", "", "C4{C4v}"},  // mirrors through U-D planes turn U into U'
      {"U2", "quarter", "quarter, C4v{I}"},
      {"R", "", "C4{C4v}"},  // turned to the U-D axis first, named the same
      {"F2 B2", "", "D4h{I}"},
  };
  for (const Case& c : cases) add(cubeOf(c.maneuver, c.name));
  FaceletCube incomplete;
  incomplete.clearStickers();
  ListEntry named(incomplete);
  named.name = "blank";
  add(named);
  selectAll();
  AddSymmetryInfoforSelectedClick(list);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(list.entry(i).name, cases[i].expected);
  EXPECT_EQ(list.entry(std::size(cases)).name, "blank, ");  // no group to name
  // The entries keep their orientation.
  EXPECT_EQ(list.entry(3).facelets, cubeOf("R").facelets);

  // Twice appends twice.
  for (int i = 0; i < list.count(); ++i) list.entry(i).selected = i == 1;
  AddSymmetryInfoforSelectedClick(list);
  EXPECT_EQ(list.entry(1).name, "C4{C4v}, C4{C4v}");
  EXPECT_TRUE(list.modified);
}

TEST_F(SymmetryCommandsTest, ArrangeTurnsEachCubeToItsRepresentativeGroupWithItsManeuvers) {
  add(cubeOf("R"));
  add(cubeOf("F2 B2"));
  add(cubeOf("U"));
  add(cubeOf("R U"));
  for (int i = 0; i < 3; ++i) list.entry(i).selected = true;
  ArrangeSelectedClick(list);
  // R's quarter-turn axis becomes U-D; F2 B2's half-turn axis likewise.
  EXPECT_EQ(symmetriesOf(CubiCube(list.entry(0))), symGroupSet[21]);  // C4
  EXPECT_EQ(symmetriesOf(CubiCube(list.entry(1))), symGroupSet[7]);   // D4h
  // Already a representative: unchanged.
  EXPECT_EQ(list.entry(2).facelets, cubeOf("U").facelets);
  // Not selected: unchanged.
  EXPECT_EQ(list.entry(3).facelets, cubeOf("R U").facelets);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(solvedBy(list.entry(i), list.entry(i).solverManeuver));
}

TEST_F(SymmetryCommandsTest, InversesAreAddedUnlessIsomorphicWithTheirManeuvers) {
  add(cubeOf(""));             // its own inverse
  add(cubeOf("U"));            // U' is its mirror image
  add(cubeOf("R U F' D2 L"));  // an inverse that is no image of it
  ListEntry withOptimal = cubeOf("R U F' D2 L B");
  withOptimal.optimalManeuver = "B' L' D2 F U' R'  (6f*)";
  withOptimal.optimal = true;
  add(withOptimal);
  {
    FaceletCube probe = list.entry(2);
    CubiCube inv(list.entry(2));
    inv.invert();
    FaceletCube inverse = list.entry(2);
    inverse.fromCubieCube(inv);
    ASSERT_FALSE(inverse.IsIsomorphic(probe, false, false));
  }
  const int before = list.count();
  AddAllInversesClick(list);
  ASSERT_EQ(list.count(), before + 2);
  for (int k = 0; k < 2; ++k) {
    const ListEntry& source = list.entry(2 + k);
    const ListEntry& added = list.entry(before + k);
    CubiCube product(source);
    const CubiCube other(added);
    cornerMultiply(product.corners, other.corners, product.corners);
    edgeMultiply(product.edges, other.edges, product.edges);
    EXPECT_EQ(product.corners, identityCorners());
    EXPECT_EQ(product.edges, identityEdges());
    EXPECT_EQ(added.solverManeuver, source.inverseSolverManeuver());
    EXPECT_TRUE(solvedBy(added, added.solverManeuver));
  }
  EXPECT_FALSE(list.entry(before).optimal);  // only a two-phase maneuver to show
  EXPECT_TRUE(list.entry(before + 1).optimal);
  EXPECT_TRUE(solvedBy(list.entry(before + 1), list.entry(before + 1).optimalManeuver));
  // The caption says what runs, and comes back.
  ASSERT_GE(display.captions.size(), 2u);
  EXPECT_EQ(display.captions[display.captions.size() - 2],
            "Adding inverse cubes, press ESC to cancel... untitled.txt - Quadrelle 4.64");
  EXPECT_EQ(list.caption(), "untitled.txt - Quadrelle 4.64");
}

TEST_F(SymmetryCommandsTest, WithInversionInTheIsomorphyNothingIsAddedAndEscStops) {
  add(cubeOf("R U F' D2 L"));
  add(cubeOf("R U F' D2 L B"));
  add(cubeOf("R U F' D2 L B2"));
  list.options.isomorphyIncludesInversion = true;
  AddAllInversesClick(list);
  EXPECT_EQ(list.count(), 3);

  list.options.isomorphyIncludesInversion = false;
  // ESC arrives while the command handles pending messages: it ends after the current cube.
  loop.post([this] { list.cancelRequested = true; });
  AddAllInversesClick(list);
  EXPECT_EQ(list.count(), 4);
}

}  // namespace
}  // namespace qd::test
