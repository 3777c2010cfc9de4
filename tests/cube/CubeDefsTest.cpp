/*
 * Exercises the cubie products and inverses for corners, edges and centres, the small arithmetic
 * helpers, and the fixed message texts. The product tests start from constant tables of turns and
 * symmetries and compare the result with the identity or with a second way to reach it. Output
 * arguments often alias inputs, so a product must finish reading before it overwrites. The test of
 * the move cubes first builds the shared tables through ensureCubeTables.
 */
#include "cube/CubeDefs.h"

#include <gtest/gtest.h>

#include "cube/MathFuncs.h"
#include "platform/Messages.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

// Multiplies the turns on from the right in list order, writing back into the accumulator, so {f,
// f, f} is three quarter turns of face f.
CornerCubes applyCornerMoves(CornerCubes c, std::initializer_list<int> faces) {
  for (int f : faces) cornerMultiply(c, basicMoveCorner[f], c);
  return c;
}

TEST(CubieProducts, IdentityIsNeutralForNormalAndMirroredArrangements) {
  const CornerCubes id = identityCorners();
  for (const CornerCubes& x :
       {basicMoveCorner[R], basicMoveCorner[F], symGenCorner[S_LR2], symGenCorner[S_URF3]}) {
    CornerCubes out;
    cornerMultiply(id, x, out);
    EXPECT_EQ(out, x);
    cornerMultiply(x, id, out);
    EXPECT_EQ(out, x);
  }
}

TEST(CubieProducts, MirrorTimesMirrorIsNormal) {
  CornerCubes out;
  cornerMultiply(symGenCorner[S_LR2], symGenCorner[S_LR2], out);
  EXPECT_EQ(out, identityCorners());
  cornerMultiply(identityCorners(), symGenCorner[S_LR2], out);
  // Orientation 3 marks an untwisted corner of a mirrored arrangement; the product of two mirrored
  // ones must leave that range again.
  for (const CornerCubie& c : out) EXPECT_EQ(c.o, 3);
}

TEST(CubieProducts, UndefinedOrientationsStayUndefined) {
  CornerCubes a = identityCorners();
  a[URF].o = kUndefinedOri;
  // The undefined twist travels with the URF piece through R (which twists it).
  CornerCubes out;
  cornerMultiply(a, basicMoveCorner[R], out);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i].o == kUndefinedOri, out[i].c == URF) << i;

  EdgeCubes e = identityEdges();
  e[UF].o = kUndefinedOri;
  EdgeCubes flipped = basicMoveEdge[F];  // flips UF's piece
  EdgeCubes eo;
  edgeMultiply(e, flipped, eo);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(eo[i].o == kUndefinedOri, eo[i].e == UF) << i;
  EdgeCubes both = e;
  edgeMultiply(e, both, eo);  // 6 + 6 must not wrap to 0
  EXPECT_EQ(eo[UF].o, kUndefinedOri);
}

TEST(CubieProducts, InPlaceProductsAndInverses) {
  CornerCubes c = basicMoveCorner[F];
  cornerMultiply(c, c, c);  // both inputs and the output alias
  CornerCubes expect;
  cornerMultiply(basicMoveCorner[F], basicMoveCorner[F], expect);
  EXPECT_EQ(c, expect);

  CornerCubes inv;
  cornerInverse(basicMoveCorner[R], inv);
  // The inverse is both second factor and output, so a product that wrote early would read spoiled
  // input.
  cornerMultiply(basicMoveCorner[R], inv, inv);
  EXPECT_EQ(inv, identityCorners());
  cornerInverse(symGenCorner[S_LR2], inv);
  EXPECT_EQ(inv, symGenCorner[S_LR2]);

  // Twists 1 and 2 swap under inversion.
  CornerCubes tw = identityCorners();
  tw[URF].o = 1;
  tw[UFL].o = 2;
  cornerInverse(tw, inv);
  EXPECT_EQ(inv[URF].o, 2);
  EXPECT_EQ(inv[UFL].o, 1);

  EdgeCubes e;
  edgeInverse(basicMoveEdge[B], e);
  edgeMultiply(basicMoveEdge[B], e, e);
  EXPECT_EQ(e, identityEdges());
  CenterCubes z;
  centerInverse(symGenCenter[S_URF3], z);
  centerMultiply(symGenCenter[S_URF3], z, z);
  EXPECT_EQ(z, identityCenters());
}

TEST(CubieProducts, FourQuarterTurnsReturnAndCentreCounts) {
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(applyCornerMoves(identityCorners(), {f, f, f, f}), identityCorners());
    EdgeCubes e = identityEdges();
    CenterCubes z = identityCenters();
    for (int k = 1; k <= 4; ++k) {
      edgeMultiply(e, basicMoveEdge[f], e);
      centerMultiply(z, basicMoveCenter[f], z);
      // A centre counts quarter turns modulo 4: after k = 4 the twist is back at 0.
      EXPECT_EQ(z[f].o, k % 4);
    }
    EXPECT_EQ(e, identityEdges());
  }
}

TEST(CubieProducts, MoveCubesArePowersOfTheBasicTurns) {
  qd::test::ensureCubeTables();
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(moveCubeCorner[3 * f], basicMoveCorner[f]);
    // The index is 3 * face + power - 1, so + 2 is three quarter turns and + 1, below, the half
    // turn that undoes itself.
    EXPECT_EQ(moveCubeCorner[3 * f + 2], applyCornerMoves(identityCorners(), {f, f, f}));
    CornerCubes back;
    cornerMultiply(moveCubeCorner[3 * f], moveCubeCorner[3 * f + 2], back);
    EXPECT_EQ(back, identityCorners());
    EdgeCubes eback;
    edgeMultiply(moveCubeEdge[3 * f + 1], moveCubeEdge[3 * f + 1], eback);
    EXPECT_EQ(eback, identityEdges());
  }
}

TEST(MathFuncs, Binomial) {
  struct Case {
    int n, k, expect;
  } cases[] = {{11, 3, 165}, {3, 4, 0},    {7, 0, 1}, {8, 5, 56},
               {8, 3, 56},   {12, 4, 495}, {5, -1, 1}};
  // The edge rows fix the conventions: k above n gives 0, as for (3, 4), while k = -1 gives 1.
  for (const Case& c : cases) EXPECT_EQ(binomial(c.n, c.k), c.expect) << c.n << " " << c.k;
}

TEST(MathFuncs, RgbToHlsAndHueDistance) {
  struct Case {
    int r, g, b, h, s, l;
  } cases[] = {{255, 0, 0, 0, 240, 120},   {0, 0, 255, 160, 240, 120}, {0, 255, 0, 80, 240, 120},
               {128, 128, 128, 0, 0, 120}, {0, 0, 0, 0, 0, 0},         {255, 0, 255, 200, 240, 120},
               {255, 128, 0, 20, 240, 120}};
  for (const Case& c : cases) {
    int h, s, l;
    // The outputs run on a scale of 240: blue at 240 degrees becomes 240 * 240 / 360 = 160, and
    // grey 128 becomes lightness 120 with hue and saturation 0.
    rgbToHls(c.r, c.g, c.b, h, s, l);
    EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(l, c.l) << c.r << "," << c.g << "," << c.b;
  }
  // Hue is a circle of 240 steps, so 10 and 230 differ by 240 - 220 = 20, and no distance exceeds
  // 120.
  EXPECT_EQ(hueDistance(10, 230), 20);
  EXPECT_EQ(hueDistance(0, 120), 120);
  EXPECT_EQ(hueDistance(50, 40), 10);
}

TEST(MathFuncs, SortAscending) {
  int32_t a[] = {5, -3, 9, 0, 2};
  // The second argument is the last index, not the length: 4 sorts five elements.
  sortAscending(a, 4);
  EXPECT_EQ(std::vector<int32_t>(a, a + 5), (std::vector<int32_t>{-3, 0, 2, 5, 9}));
  int32_t b[] = {3, 1};
  sortAscending(b, 0);  // only index 0 is in range
  EXPECT_EQ(b[0], 3);
  sortAscending(b, -1);
  EXPECT_EQ(b[1], 1);
}

TEST(Messages, TablesAreComplete) {
  EXPECT_EQ(messageText(Message::kTwistError),
            "Twist Error. The twist of the URF-Corner will be changed.");
  EXPECT_EQ(messageText(Message::kColorsIncomplete),
            "The definition of the facelet colors is incomplete!");
  EXPECT_EQ(messageText(Message::kNotEnoughRedOrange), "Not enough red and orange facelets");
  EXPECT_EQ(webcamHint[7], "3. Read the help file for more details!");
}

}  // namespace
}  // namespace qd
