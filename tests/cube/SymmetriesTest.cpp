#include <gtest/gtest.h>

#include <random>

#include "support/CubeSetup.h"

namespace qd {
namespace {

class Symmetries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
};

int move(int face, int power) { return 3 * face + power - 1; }

TEST_F(Symmetries, GeneratorsAndInverses) {
  EXPECT_EQ(symCorner[1], symGenCorner[S_LR2]);
  EXPECT_EQ(symCorner[2], symGenCorner[S_U4]);
  EXPECT_EQ(symCorner[8], symGenCorner[S_F2]);
  EXPECT_EQ(symCorner[16], symGenCorner[S_URF3]);
  EXPECT_EQ(symInv[2], 6);
  EXPECT_EQ(symInv[16], 32);
  EXPECT_EQ(symInv[1], 1);
  EXPECT_EQ(symMult[2][2], 4);
  for (int s = 0; s < 48; ++s) {
    EXPECT_EQ(symMult[s][symInv[s]], 0) << s;
    EXPECT_EQ(symMult[0][s], s);
    // Odd numbers are the mirrored ones.
    EXPECT_EQ(symCorner[s][0].o >= 3, s % 2 == 1) << s;
  }
}

TEST_F(Symmetries, MultiplicationTableMatchesTheArrangements) {
  for (int i = 0; i < 48; ++i)
    for (int j = 0; j < 48; ++j) {
      CornerCubes c;
      EdgeCubes e;
      CenterCubes z;
      cornerMultiply(symCorner[i], symCorner[j], c);
      edgeMultiply(symEdge[i], symEdge[j], e);
      centerMultiply(symCenter[i], symCenter[j], z);
      const int k = symMult[i][j];
      EXPECT_EQ(c, symCorner[k]);
      EXPECT_EQ(e, symEdge[k]);
      EXPECT_EQ(z, symCenter[k]);
    }
}

TEST_F(Symmetries, MoveConjugation) {
  struct Case {
    int s, from, to;
  } cases[] = {
      {2, move(U, 1), move(U, 1)},  {2, move(R, 1), move(B, 1)},  {2, move(F, 1), move(R, 1)},
      {2, move(L, 1), move(F, 1)},  {2, move(B, 1), move(L, 1)},  {2, move(D, 1), move(D, 1)},
      {16, move(U, 1), move(F, 1)}, {16, move(R, 1), move(U, 1)}, {16, move(F, 1), move(R, 1)},
      {1, move(U, 1), move(U, 3)},  {1, move(R, 1), move(L, 3)},  {8, move(U, 1), move(D, 1)},
      {8, move(R, 1), move(L, 1)},  {0, move(B, 2), move(B, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(moveConj[c.s][c.from], c.to) << c.s << " " << c.from;

  // The table agrees with conjugating whole cubes: s * m * s^-1 on corners and edges.
  for (int s = 0; s < 48; ++s)
    for (int m = 0; m < 18; ++m) {
      CubiCube conj;
      conjugateCorners(moveCubeCorner[m], s, conj.corners);
      conjugateEdges(moveCubeEdge[m], s, conj.edges);
      EXPECT_EQ(conj.corners, moveCubeCorner[moveConj[s][m]]) << s << " " << m;
      EXPECT_EQ(conj.edges, moveCubeEdge[moveConj[s][m]]) << s << " " << m;
    }
}

TEST_F(Symmetries, NamedSubgroupsAreClosedGroups) {
  for (int g = 0; g < kSymGroups; ++g) {
    const uint64_t set = symGroupSet[g];
    EXPECT_TRUE(set & 1) << symGroupName[g];
    for (int i = 0; i < 48; ++i) {
      if (!(set >> i & 1)) continue;
      EXPECT_TRUE(set >> symInv[i] & 1) << symGroupName[g];
      for (int j = 0; j < 48; ++j)
        if (set >> j & 1) {
          EXPECT_TRUE(set >> symMult[i][j] & 1) << symGroupName[g] << i << j;
        }
    }
  }
  EXPECT_EQ(__builtin_popcountll(symGroupSet[0]), 48);
  EXPECT_EQ(__builtin_popcountll(symGroupSet[7]), 16);
  EXPECT_EQ(symGroupName[30], symGroupName[33]);
}

TEST_F(Symmetries, ConjugationKeepsCubesValid) {
  std::mt19937 rng(1);
  for (int n = 0; n < 20; ++n) {
    const CubiCube c = test::randomCube(rng);
    for (int s = 0; s < 48; ++s) {
      CubiCube d = c;
      conjugateCube(d, s);
      EXPECT_EQ(d.twistSum(), 0);
      EXPECT_EQ(d.flipSum(), 0);
      for (const CornerCubie& k : d.corners) EXPECT_LT(k.o, 3);  // mirror twice: normal again
      conjugateCube(d, symInv[s]);
      EXPECT_EQ(d, c);
    }
  }
}

// An incomplete cube has places with no known piece (NoCorner, NoEdge), some with a known
// orientation. Conjugated, such a place must stay empty and every known place must come out as
// it does for the whole cube; the orientation of an empty place is the whole cube's where every
// piece turns alike under the symmetry, else unknown.
TEST_F(Symmetries, ConjugatedPartialArrangementsKeepTheirEmptyPlacesEmpty) {
  std::mt19937 rng(7);
  for (int n = 0; n < 10; ++n) {
    const CubiCube whole = test::randomCube(rng);
    CornerCubes corners = whole.corners;
    EdgeCubes edges = whole.edges;
    // Places 0, 3 and 6 lose their piece; 0 and 6 keep its orientation, 3 loses it too (and
    // likewise for the edges).
    for (const int p : {0, 3, 6}) {
      corners[p] = {NoCorner, p == 3 ? kUndefinedOri : corners[p].o};
      edges[p] = {NoEdge, p == 3 ? kUndefinedOri : edges[p].o};
    }
    edges[11] = {NoEdge, edges[11].o};
    for (int s = 0; s < 48; ++s) {
      SCOPED_TRACE("cube " + std::to_string(n) + ", symmetry " + std::to_string(s));
      CornerCubes wholeC, partC;
      EdgeCubes wholeE, partE;
      conjugateCorners(whole.corners, s, wholeC);
      conjugateEdges(whole.edges, s, wholeE);
      conjugateCorners(corners, s, partC);
      conjugateEdges(edges, s, partE);
      const CornerCubes& back = symCorner[symInv[s]];
      const EdgeCubes& backE = symEdge[symInv[s]];
      bool cornerTurnsAlike = true, edgeTurnsAlike = true;
      for (const CornerCubie& k : symCorner[s]) cornerTurnsAlike &= k.o == symCorner[s][0].o;
      for (const EdgeCubie& k : symEdge[s]) edgeTurnsAlike &= k.o == symEdge[s][0].o;
      for (int i = 0; i < 8; ++i) {
        // Place i of s * x * s^-1 takes what x holds at place back[i].c.
        const CornerCubie& from = corners[back[i].c];
        if (from.c != NoCorner) {
          EXPECT_EQ(partC[i], wholeC[i]) << "corner place " << i;
          continue;
        }
        EXPECT_EQ(partC[i].c, NoCorner) << "corner place " << i;
        const bool known = cornerTurnsAlike && from.o != kUndefinedOri;
        EXPECT_EQ(partC[i].o, known ? wholeC[i].o : kUndefinedOri) << "corner place " << i;
      }
      for (int i = 0; i < 12; ++i) {
        const EdgeCubie& from = edges[backE[i].e];
        if (from.e != NoEdge) {
          EXPECT_EQ(partE[i], wholeE[i]) << "edge place " << i;
          continue;
        }
        EXPECT_EQ(partE[i].e, NoEdge) << "edge place " << i;
        const bool known = edgeTurnsAlike && from.o != kUndefinedOri;
        EXPECT_EQ(partE[i].o, known ? wholeE[i].o : kUndefinedOri) << "edge place " << i;
      }
    }
  }
}

}  // namespace
}  // namespace qd
