#include <gtest/gtest.h>

#include <random>

#include "support/CubeSetup.h"
#include "support/TableSetup.h"
#include "tables/CoordCube.h"

namespace qd {
namespace {

class MoveTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureStandardTables(); }
};

constexpr int U1 = 0, R1 = 3, R2 = 4, F1 = 6;

TEST_F(MoveTables, KnownEntries) {
  EXPECT_EQ(twistMove[0][U1], 0);
  EXPECT_EQ(twistMove[0][R1], 1494);
  for (int m : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14}) EXPECT_EQ(flipMove[0][m], 0) << m;
  EXPECT_EQ(flipMove[0][F1], 550);
  EXPECT_EQ(sliceMove[0][U1], 0);
  EXPECT_EQ(sliceMove[0][R2], 0);  // R2 swaps FR and BR: the slice positions stay filled
  EXPECT_NE(sliceMove[0][R1], 0);
  EXPECT_EQ(udEdgePermMove[0][R1], 0);  // not a phase-2 move: left empty
  CubiCube r2;
  r2.move(R);
  r2.move(R);
  EXPECT_EQ(udEdgePermMove[0][R2], r2.getUdEdgePerm());
  EXPECT_NE(udEdgePermMove[0][R2], 0);
  EXPECT_EQ(cornPermKey[0], 0);
  CubiCube r1;
  r1.move(R);
  EXPECT_EQ(cornPermKey[r1.getCornPerm()], kNoCornPermKey);
  EXPECT_EQ(centerTwistParity[0], 0);
  CubiCube rc;
  rc.centers[R].o = 1;
  EXPECT_EQ(centerTwistParity[rc.getCenterTwist()], 1);
  EXPECT_EQ(slicePermParity[0], 0);
  EXPECT_EQ(slicePermParity[1], 1);
}

// Every move table agrees with turning a cubie cube, on random cubes.
TEST_F(MoveTables, AgreeWithCubieMoves) {
  std::mt19937 rng(42);
  for (int n = 0; n < 200; ++n) {
    const CubiCube c = test::randomCube(rng);
    for (int m = 0; m < 18; ++m) {
      CubiCube d = c;
      for (int k = 0; k <= m % 3; ++k) d.move(m / 3);
      EXPECT_EQ(twistMove[c.getTwist()][m], d.getTwist());
      EXPECT_EQ(flipMove[c.getFlip()][m], d.getFlip());
      EXPECT_EQ(sliceMove[c.getSlice()][m], d.getSlice());
      EXPECT_EQ(sliceSortedMove[c.getSliceSorted()][m], d.getSliceSorted());
      EXPECT_EQ(cornPermMove[c.getCornPerm()][m], d.getCornPerm());
      EXPECT_EQ(cornSliceMove[c.getCornSlice()][m], d.getCornSlice());
      EXPECT_EQ(centerTwistMove[c.getCenterTwist()][m], d.getCenterTwist());
      EXPECT_EQ(centerParityMove[c.getCenterParity()][m], d.getCenterParity());
    }
  }
}

TEST_F(MoveTables, CornPermKeyRoundTrip) {
  CubiCube cube;
  for (uint16_t key : {uint16_t{0}, uint16_t{13}, uint16_t{287}}) {
    setCornPermByKey(cube, key);
    EXPECT_EQ(cornPermKey[cube.getCornPerm()], key);
    EXPECT_EQ(cube.cornerParityEven(), cube.edgeParityEven());
  }
}

// Inside the phase-2 subgroup the slice coordinates of the other two orientations fix the
// permutation of the U and D edges.
TEST_F(MoveTables, UdEdgePermFromSlicesInPhase2Subgroup) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, 9);
  for (int n = 0; n < 300; ++n) {
    CubiCube c;
    for (int k = 0; k < 30; ++k) {
      const int m = kPhase2Moves[pick(rng)];
      for (int p = 0; p <= m % 3; ++p) c.move(m / 3);
    }
    CubiCube scratch = c;
    CoordCube cc(scratch);
    EXPECT_EQ(scratch, c);  // back in its starting state
    EXPECT_EQ(cc.udEdgePerm, c.getUdEdgePerm());
    EXPECT_EQ(udEdgePermFromSlices[cc.sliceSorted[1]][cc.sliceSorted[2] % 24], c.getUdEdgePerm());
  }
}

TEST_F(MoveTables, CoordCubeOfSolvedAndTurnedCubes) {
  CubiCube solved;
  CoordCube s(solved);
  for (int o = 0; o < 3; ++o) {
    EXPECT_EQ(s.flipSliceClass[o], 0);
    EXPECT_EQ(s.flipSliceSym[o], 0);
    EXPECT_EQ(s.twist[o], 0);
    EXPECT_EQ(s.sliceSorted[o], 0);
    EXPECT_EQ(s.flip[o], 0);
    EXPECT_EQ(s.cornSlice[o], 0);
    EXPECT_EQ(s.sliceSortedClass[o], 0);
  }
  EXPECT_EQ(s.cornPerm, 0);
  EXPECT_EQ(s.udEdgePerm, 0);
  EXPECT_EQ(s.cornerParity, 1);
  EXPECT_EQ(s.symmetries, (uint64_t{1} << 48) - 1);

  // U keeps the U-D axis symmetries that commute with it: 0 and the U4 rotations.
  CubiCube u;
  u.move(U);
  CoordCube cu(u);
  EXPECT_EQ(cu.cornerParity, 0);
  EXPECT_EQ(cu.symmetries & 0xFF, 0b01010101u);
  // Orientation 1 is the cube conjugated by the turn about the URF-DBL diagonal.
  CubiCube u2;
  u2.move(U);
  conjugateCube(u2, 16);
  EXPECT_EQ(cu.twist[1], u2.getTwist());
}

}  // namespace
}  // namespace qd

namespace qd {
namespace {

// The two-phase coordinate cube holds what the full one holds for orientation 0 and the slice
// edges of all three orientations, and leaves the cube as it found it.
TEST_F(MoveTables, TwoPhaseCoordinatesAgreeWithTheFullOnes) {
  std::mt19937 rng(21);
  for (int n = 0; n < 200; ++n) {
    CubiCube cube = test::randomCube(rng, n % 30);
    cube.centerTwistMode = n % 2;
    const CubiCube before = cube;
    const CoordCube full(cube);
    const CoordCube lean(cube, CoordCube::TwoPhaseOnly{});
    EXPECT_TRUE(cube.corners == before.corners && cube.edges == before.edges &&
                cube.centers == before.centers);
    EXPECT_EQ(lean.flipSliceClass[0], full.flipSliceClass[0]);
    EXPECT_EQ(lean.flipSliceSym[0], full.flipSliceSym[0]);
    EXPECT_EQ(lean.twist[0], full.twist[0]);
    EXPECT_EQ(lean.flip[0], full.flip[0]);
    EXPECT_EQ(lean.cornSlice[0], full.cornSlice[0]);
    EXPECT_EQ(lean.centerTwist[0], full.centerTwist[0]);
    EXPECT_EQ(lean.centerParity[0], full.centerParity[0]);
    for (int o = 0; o < 3; ++o) EXPECT_EQ(lean.sliceSorted[o], full.sliceSorted[o]);
    EXPECT_EQ(lean.cornPerm, full.cornPerm);
    EXPECT_EQ(lean.udEdgePerm, full.udEdgePerm);
    EXPECT_EQ(lean.cornerParity, full.cornerParity);
    EXPECT_EQ(lean.centerTwistMode, full.centerTwistMode);
    EXPECT_EQ(lean.symmetries, 1u);
  }
}

}  // namespace
}  // namespace qd
