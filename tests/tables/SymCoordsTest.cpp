/*
 * Checks the symmetry-reduced coordinates against direct work on cubies. A symmetry coordinate is
 * 16 * class + symmetry, where the symmetry carries the cube to the representative of its class.
 * The tests cover the representative lists, the invariance of classes under conjugation, the
 * choice of the symmetry part, and then the move and conjugation tables built on these. All of
 * them read tables that are set up once for the suite.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/CubeSetup.h"
#include "support/TableSetup.h"
#include "tables/CoordCube.h"

namespace qd {
namespace {

class SymCoords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureStandardTables(); }
};

TEST_F(SymCoords, RepresentativeLists) {
  ASSERT_EQ(flipUDsliceRep.size(), 64430u);
  EXPECT_EQ(flipUDsliceRep[0], 0u);
  // Strict ascent also rules out duplicates, so a representative has just one class index.
  for (size_t i = 1; i < flipUDsliceRep.size(); ++i)
    ASSERT_LT(flipUDsliceRep[i - 1], flipUDsliceRep[i]);
  for (int i = 1; i < kSliceSortedClasses; ++i) ASSERT_LT(sliceSortedRep[i - 1], sliceSortedRep[i]);
  EXPECT_EQ(cornPermRep[0], 0);
  for (int i = 1; i < kCornPermClasses; ++i) ASSERT_LT(cornPermRep[i - 1], cornPermRep[i]);
  // A negative entry would mean a permutation without a class, and splitting it by / 16 and % 16
  // would give nonsense.
  for (int p = 0; p < kCornPerms; ++p) ASSERT_GE(cornPermClassOf[p], 0);
  CubiCube solved;
  EXPECT_EQ(getFlipUDsliceSym(solved), 0);
  EXPECT_EQ(getSliceSortedSym(solved), 0);
  EXPECT_EQ(cornPermClassOf[0], 0);
}

TEST_F(SymCoords, FindRep) {
  // A hit returns the index, not the value. The misses lie in a gap, below the first element and
  // above the last.
  const uint32_t list[] = {2, 5, 9, 14};
  EXPECT_EQ(findRep(list, 4, 2), 0);
  EXPECT_EQ(findRep(list, 4, 14), 3);
  EXPECT_EQ(findRep(list, 4, 9), 2);
  EXPECT_EQ(findRep(list, 4, 6), -1);
  EXPECT_EQ(findRep(list, 4, 1), -1);
  EXPECT_EQ(findRep(list, 4, 15), -1);
}

// Conjugates of a cube by the 16 U-D symmetries share their class and their pruning entry. (When
// the representative has self-symmetries the twist in its frame may differ between them, but
// such twists are equivalent and carry the same distance.)
TEST_F(SymCoords, ClassesAreInvariantUnderSymmetry) {
  std::mt19937 rng(8);
  for (int n = 0; n < 100; ++n) {
    const CubiCube c = test::randomCube(rng);
    const int32_t fs = getFlipUDsliceSym(c);
    const int32_t ss = getSliceSortedSym(c);
    const int32_t cp = cornPermClassOf[c.getCornPerm()];
    ASSERT_GE(fs, 0);
    ASSERT_GE(ss, 0);
    for (int s = 0; s < 16; ++s) {
      CubiCube d = c;
      conjugateCube(d, s);
      const int32_t fs2 = getFlipUDsliceSym(d);
      EXPECT_EQ(fs2 / 16, fs / 16);
      // The table index is the class times kTwists plus the twist conjugated by the symmetry part,
      // which puts the twist into the representative's frame.
      EXPECT_EQ(phase1PFValue(kTwists * (fs2 / 16) + twistConj[d.getTwist()][fs2 % 16]),
                phase1PFValue(kTwists * (fs / 16) + twistConj[c.getTwist()][fs % 16]));
      CubiCube cs = c, ds = d;
      EXPECT_EQ(phase1Distance(CoordCube(cs), 0), phase1Distance(CoordCube(ds), 0));
      EXPECT_EQ(getSliceSortedSym(d) / 16, ss / 16);
      const int32_t cp2 = cornPermClassOf[d.getCornPerm()];
      EXPECT_EQ(cp2 / 16, cp / 16);
    }
  }
}

// The symmetry part is the lowest symmetry that reaches the representative, and conjugating by
// it does reach the representative.
TEST_F(SymCoords, SymmetryPartIsTheLowest) {
  for (int v = 0; v < kSliceSorted; ++v) {
    CubiCube c;
    c.setSliceSorted(static_cast<uint16_t>(v));
    const int32_t x = getSliceSortedSym(c);
    ASSERT_GE(x, 0);
    // For x = 83, class 5 and symmetry 3, the symmetries 0, 1 and 2 must miss the representative
    // and 3 must reach it.
    for (int s = 0; s < x % 16; ++s) {
      CubiCube d;
      conjugateEdges(c.edges, s, d.edges);
      EXPECT_NE(d.getSliceSorted(), sliceSortedRep[x / 16]);
    }
    CubiCube d;
    conjugateEdges(c.edges, x % 16, d.edges);
    EXPECT_EQ(d.getSliceSorted(), sliceSortedRep[x / 16]);
    // set/get round trip of the symmetry coordinate
    CubiCube e;
    setSliceSortedSym(e, x);
    EXPECT_EQ(getSliceSortedSym(e), x);
  }
  for (int p = 0; p < kCornPerms; p += 7) {
    const int32_t x = cornPermClassOf[p];
    CubiCube c;
    c.setCornPerm(static_cast<uint16_t>(p));
    // Source and target are the same array here, so the conjugation must not overwrite corners it
    // still has to read.
    conjugateCorners(c.corners, x % 16, c.corners);
    EXPECT_EQ(c.getCornPerm(), cornPermRep[x / 16]);
  }
}

TEST_F(SymCoords, SymMoveTablesAgreeWithCubieMoves) {
  std::mt19937 rng(12);
  // Both bounds of the distribution are inclusive, hence the - 1.
  std::uniform_int_distribution<int> cls(0, kFlipSliceClasses - 1);
  for (int n = 0; n < 200; ++n) {
    const int c = cls(rng);
    CubiCube cube;
    // The representative is slice * 2048 + flip: 4100 would be slice 2 and flip 4.
    cube.setSlice(static_cast<uint16_t>(flipUDsliceRep[c] / 2048));
    cube.setFlip(static_cast<uint16_t>(flipUDsliceRep[c] % 2048));
    EXPECT_TRUE(isFlipUDsliceRep(cube));
    for (int m = 0; m < 18; ++m) {
      CubiCube d = cube;
      for (int k = 0; k <= m % 3; ++k) d.move(m / 3);
      // The table starts from the representative only, but its result is a full symmetry
      // coordinate, since the moved cube need not be a representative.
      EXPECT_EQ(flipUDsliceSymMoveAt(c, m), static_cast<uint32_t>(getFlipUDsliceSym(d)));
    }
  }
  for (int c = 0; c < kSliceSortedClasses; c += 5) {
    CubiCube cube;
    // Symmetry part 0 means the cube is the representative itself.
    setSliceSortedSym(cube, 16 * c);
    EXPECT_TRUE(isSliceSortedRep(cube));
    for (int m = 0; m < 18; ++m) {
      CubiCube d = cube;
      for (int k = 0; k <= m % 3; ++k) d.move(m / 3);
      EXPECT_EQ(sliceSortedSymMove[c][m], static_cast<uint32_t>(getSliceSortedSym(d)));
    }
  }
}

TEST_F(SymCoords, ConjugationTablesAgreeWithCubieConjugation) {
  std::mt19937 rng(99);
  for (int n = 0; n < 100; ++n) {
    const CubiCube c = test::randomCube(rng);
    for (int s = 0; s < 16; ++s) {
      CubiCube d = c;
      conjugateCube(d, s);
      // Conjugating the whole cube once gives the expected value for each of the four tables,
      // whose rows are indexed by the unconjugated coordinate.
      EXPECT_EQ(twistConj[c.getTwist()][s], d.getTwist());
      EXPECT_EQ(cornSliceConj[c.getCornSlice()][s], d.getCornSlice());
      EXPECT_EQ(cornPermConj[c.getCornPerm()][s], d.getCornPerm());
      EXPECT_EQ(centerParityConj[c.getCenterParity()][s], d.getCenterParity());
    }
  }
}

}  // namespace
}  // namespace qd
