/*
 * Tests the cubie-level cube through its integer coordinates, its parities, its turns and its
 * inverse. A table of setter and getter pairs with their ranges lets two tests treat the
 * coordinates alike. Other tests fix that setters leave unrelated coordinates alone and that the
 * last piece balances the orientation sums. Random cubes come from generators with fixed seeds,
 * and the tests that call move or invert themselves run ensureCubeTables first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "support/CubeSetup.h"

namespace qd {
namespace {

// Valid values are 0 to count - 1, written and read by the two functions; the name labels
// failures.
struct Coordinate {
  const char* name;
  int count;
  std::function<void(CubiCube&, int)> set;
  std::function<int(const CubiCube&)> get;
};

// The counts follow from the pieces: 3^7 = 2187 twists and 2^11 = 2048 flips, since the last piece
// is determined, C(12, 4) = 495 slice positions, 12 * 11 * 10 * 9 = 11880 ordered ones, and 8! =
// 40320 permutations.
std::vector<Coordinate> coordinates() {
  return {
      {"twist", 2187, [](CubiCube& c, int v) { c.setTwist(v); },
       [](const CubiCube& c) { return c.getTwist(); }},
      {"flip", 2048, [](CubiCube& c, int v) { c.setFlip(v); },
       [](const CubiCube& c) { return c.getFlip(); }},
      {"slice", 495, [](CubiCube& c, int v) { c.setSlice(v); },
       [](const CubiCube& c) { return c.getSlice(); }},
      {"sliceSorted", 11880, [](CubiCube& c, int v) { c.setSliceSorted(v); },
       [](const CubiCube& c) { return c.getSliceSorted(); }},
      {"cornPerm", 40320, [](CubiCube& c, int v) { c.setCornPerm(v); },
       [](const CubiCube& c) { return c.getCornPerm(); }},
      {"udEdgePerm", 40320, [](CubiCube& c, int v) { c.setUdEdgePerm(v); },
       [](const CubiCube& c) { return c.getUdEdgePerm(); }},
      {"cornSlice", 70, [](CubiCube& c, int v) { c.setCornSlice(v); },
       [](const CubiCube& c) { return c.getCornSlice(); }},
      {"centerTwist", 4096, [](CubiCube& c, int v) { c.setCenterTwist(v); },
       [](const CubiCube& c) { return c.getCenterTwist(); }},
      {"centerParity", 16, [](CubiCube& c, int v) { c.setCenterParity(v); },
       [](const CubiCube& c) { return c.getCenterParity(); }},
  };
}

TEST(CubiCube, EveryCoordinateRoundTripsOverItsFullRange) {
  for (const Coordinate& k : coordinates()) {
    // The cube is not reset between values, so a setter must cope with the state left by the value
    // before.
    CubiCube start;
    for (int v = 0; v < k.count; ++v) {
      k.set(start, v);
      ASSERT_EQ(k.get(start), v) << k.name;
    }
  }
}

TEST(CubiCube, SettersKeepOtherCoordinates) {
  std::mt19937 rng(11);
  for (int n = 0; n < 50; ++n) {
    CubiCube c = test::randomCube(rng);
    const int twist = c.getTwist(), flip = c.getFlip(), slice = c.getSlice();
    const int cornPerm = c.getCornPerm();
    c.setTwist(1234);
    EXPECT_EQ(c.getCornPerm(), cornPerm);
    c.setCornPerm(777);
    EXPECT_EQ(c.getTwist(), 1234);
    c.setTwist(twist);
    c.setFlip(99);
    EXPECT_EQ(c.getSlice(), slice);
    c.setFlip(flip);
    c.setSlice(300);
    EXPECT_EQ(c.getFlip(), flip);
    EXPECT_EQ(c.getCornPerm(), 777);
  }
}

TEST(CubiCube, EdgePermRoundTripsOnSamples) {
  std::mt19937 rng(3);
  // 479001599 is 12! - 1, the largest rank of twelve edges.
  std::uniform_int_distribution<uint32_t> any(0, 479001599);
  for (uint32_t v : {0u, 1u, 479001599u, any(rng), any(rng), any(rng)}) {
    CubiCube c;
    c.setEdgePerm(v);
    // Rank the twelve edges with the same code to read the value back.
    uint32_t r = 0;
    // k counts earlier pieces with a larger index; the repeated products give k11 * 11! + k10 *
    // 10! + ... + k1 * 1!, a different number for each permutation.
    for (int b = 11; b >= 1; --b) {
      int k = 0;
      for (int i = 0; i < b; ++i)
        if (c.edges[i].e > c.edges[b].e) ++k;
      r = (r + k) * b;
    }
    EXPECT_EQ(r, v);
  }
}

TEST(CubiCube, IdentityAndSingleTurns) {
  test::ensureCubeTables();
  CubiCube id;
  for (const Coordinate& k : coordinates()) EXPECT_EQ(k.get(id), 0) << k.name;
  EXPECT_TRUE(id.cornerParityEven());
  EXPECT_TRUE(id.edgeParityEven());
  EXPECT_TRUE(id.sliceParityEven());
  EXPECT_TRUE(id.centerRFLBTwistZero());
  EXPECT_TRUE(id.centerTwistSumEven());
  EXPECT_EQ(id.twistSum(), 0);
  EXPECT_EQ(id.flipSum(), 0);

  CubiCube u;
  u.move(U);
  EXPECT_EQ(u.getSlice(), 0);
  EXPECT_EQ(u.getCornPerm(), 9);
  // A quarter turn is a four-cycle of corners and one of edges, both odd.
  EXPECT_FALSE(u.cornerParityEven());
  EXPECT_FALSE(u.edgeParityEven());
  EXPECT_TRUE(u.centerRFLBTwistZero());  // the U centre does not count here
  EXPECT_FALSE(u.centerTwistSumEven());

  std::mt19937 rng(5);
  CubiCube c = test::randomCube(rng);
  for (int f = 0; f < 6; ++f) {
    CubiCube d = c;
    for (int k = 0; k < 4; ++k) d.move(f);
    EXPECT_EQ(d, c);
  }
}

TEST(CubiCube, OrientationSettersBalanceTheLastPiece) {
  CubiCube c;
  // 2186 = 3^7 - 1 puts twist 2 on seven corners; their sum 14 needs 1 from the last to reach a
  // multiple of 3. Likewise 2047 flips eleven edges, and the twelfth must flip to make the sum
  // even.
  c.setTwist(2186);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.corners[i].o, 2);
  EXPECT_EQ(c.corners[DRB].o, 1);
  EXPECT_EQ(c.twistSum(), 0);
  c.setFlip(2047);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(c.edges[i].o, 1);
  c.setSlice(494);
  for (int i = 0; i < 4; ++i) EXPECT_GE(c.edges[i].e, FR);
  EXPECT_EQ(c.getSlice(), 494);

  CubiCube undefined;
  undefined.corners[DBL].o = kUndefinedOri;
  undefined.corners[URF].o = 1;
  // One undefined orientation makes the sum 0, though URF alone would give 1.
  EXPECT_EQ(undefined.twistSum(), 0);
}

TEST(CubiCube, ParitiesAgreeOnReachableCubesAndInverseUndoes) {
  test::ensureCubeTables();
  std::mt19937 rng(9);
  for (int n = 0; n < 100; ++n) {
    CubiCube c = test::randomCube(rng, 1 + n % 30);
    EXPECT_EQ(c.cornerParityEven(), c.edgeParityEven());
    EXPECT_EQ(c.twistSum(), 0);
    EXPECT_EQ(c.flipSum(), 0);
    CubiCube inv = c;
    inv.invert();
    CubiCube prod;
    cornerMultiply(c.corners, inv.corners, prod.corners);
    edgeMultiply(c.edges, inv.edges, prod.edges);
    centerMultiply(c.centers, inv.centers, prod.centers);
    EXPECT_EQ(prod, CubiCube());
  }
}

TEST(CubiCube, ConstructorFromCoordinates) {
  CubiCube c(9, 1494, 0, 550, 5);
  EXPECT_EQ(c.getCornPerm(), 9);
  EXPECT_EQ(c.getTwist(), 1494);
  EXPECT_EQ(c.getFlip(), 550);
  EXPECT_EQ(c.getCenterTwist(), 5);
  // Giving a centre twist does not switch the mode on.
  EXPECT_EQ(c.centerTwistMode, 0);
}

}  // namespace
}  // namespace qd
