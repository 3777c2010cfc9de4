// The strong tables' coordinates and index arithmetic: the edge orientation about the UD axis
// and the slice positions seen through the 16 symmetries agree with the cubie cube; the
// symmetry-reduced tables without the twist give every raw state its distance found by a plain
// breadth-first enumeration; the generation is the same on one thread and on several; the
// stored files are known by their digests.
#include "tables/StrongTables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cube/Symmetries.h"
#include "support/TableSetup.h"
#include "tables/CoordCube.h"
#include "tables/TableDigest.h"

namespace qd {
namespace {

class StrongTables : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ensureStandardTables();
    buildStrongCoords();
  }
};

CubiCube randomCube(std::mt19937& rng) {
  CubiCube cube;
  for (int i = 0; i < 40; ++i) cube.move(static_cast<int>(rng() % 6));
  return cube;
}

int valueIn(const std::vector<uint32_t>& words, uint32_t i) {
  return static_cast<int>(words[i >> 4] >> (2 * (i & 15)) & 3);
}

// The plain enumeration: distances of every raw (corner permutation, edge coordinate) state
// by levels, with the raw move tables and no symmetry.
template <typename EdgeMove>
std::vector<uint8_t> rawDistances(uint32_t edgeValues, EdgeMove edgeMove) {
  const uint32_t n = kCornPerms * edgeValues;
  std::vector<uint8_t> dist(n, 255);
  dist[0] = 0;
  uint32_t done = 1;
  for (uint8_t d = 0; done < n; ++d) {
    for (uint32_t i = 0; i < n; ++i) {
      if (dist[i] != d) continue;
      const uint32_t cp = i / edgeValues, e = i % edgeValues;
      for (int m = 0; m < 18; ++m) {
        const uint32_t j = cornPermMove[cp][m] * edgeValues + edgeMove(e, m);
        if (dist[j] == 255) {
          dist[j] = static_cast<uint8_t>(d + 1);
          ++done;
        }
      }
    }
  }
  return dist;
}

TEST_F(StrongTables, EdgeCoordinatesFollowMovesAndSymmetriesOfTheCube) {
  std::mt19937 rng(4141);
  // U and D quarter turns change the orientation about the UD axis; R, F, L, B do not.
  for (int face = 0; face < 6; ++face) {
    CubiCube cube;
    cube.move(face);
    EXPECT_EQ(getEoUD(cube) != 0, face == 0 || face == 3) << "face " << face;
  }
  for (int n = 0; n < 200; ++n) {
    const CubiCube cube = randomCube(rng);
    const uint16_t eo = getEoUD(cube), sl = cube.getSlice();
    for (int s = 0; s < kUdSymmetries; ++s) {
      CubiCube conj = cube;
      conjugateEdges(cube.edges, s, conj.edges);
      // The image depends on the orientation alone, not on where the edges are.
      ASSERT_EQ(eoUDConj[eo][s], getEoUD(conj)) << "cube " << n << " symmetry " << s;
      ASSERT_EQ(sliceConj[sl][s], conj.getSlice()) << "cube " << n << " symmetry " << s;
    }
    for (int face = 0; face < 6; ++face) {
      CubiCube moved = cube;
      for (int k = 0; k < 3; ++k) {
        moved.move(face);
        ASSERT_EQ(eoUDMove[eo][3 * face + k], getEoUD(moved));
      }
    }
    // The corner permutation of the other orientations, as CoordCube takes them.
    CubiCube scratch = cube;
    const CoordCube coord(scratch);
    CubiCube turned = cube;
    for (int o = 0; o < 3; ++o) {
      if (o > 0) conjugateCube(turned, 16);
      EXPECT_EQ(cornPermInOrientation(cube.getCornPerm(), o), turned.getCornPerm());
      EXPECT_EQ(getEoUD(turned), coord.flip[(o + eoUDFrame) % 3]) << "orientation " << o;
    }
  }
}

TEST_F(StrongTables, ReducedTablesGiveEveryRawStateItsEnumeratedDistance) {
  NullProgress progress;
  TableContext ctx{test::testDataDir(), progress};
  {
    const std::vector<uint32_t> words = generateStrongSmall(ctx, 0);
    const std::vector<uint8_t> dist = rawDistances(
        kSlices, [](uint32_t e, int m) { return static_cast<uint32_t>(sliceMove[e][m]); });
    for (uint32_t cp = 0; cp < kCornPerms; ++cp)
      for (uint32_t e = 0; e < kSlices; ++e)
        ASSERT_EQ(valueIn(words, strongSmallIndexOf<0>(cp, e)), dist[cp * kSlices + e] % 3)
            << "corner permutation " << cp << " slice " << e;
  }
  {
    const std::vector<uint32_t> words = generateStrongSmall(ctx, 1);
    const std::vector<uint8_t> dist =
        rawDistances(kFlips, [](uint32_t e, int m) { return uint32_t{eoUDMove[e][m]}; });
    for (uint32_t cp = 0; cp < kCornPerms; ++cp)
      for (uint32_t e = 0; e < kFlips; ++e)
        ASSERT_EQ(valueIn(words, strongSmallIndexOf<1>(cp, e)), dist[cp * kFlips + e] % 3)
            << "corner permutation " << cp << " orientation " << e;
  }
}

TEST_F(StrongTables, GenerationIsTheSameOnOneThreadAndOnSeveral) {
  NullProgress progress;
  for (int kind = 0; kind < 2; ++kind) {
    TableContext one{test::testDataDir(), progress};
    one.generationThreads = 1;
    TableContext four{test::testDataDir(), progress};
    four.generationThreads = 4;
    EXPECT_EQ(generateStrongSmall(one, kind), generateStrongSmall(four, kind)) << "kind " << kind;
  }
}

TEST(StrongTableFiles, SizesAndDigestsAreKnown) {
  EXPECT_EQ(kStrongKinds[0].entries, uint64_t{2768} * 2187 * 495);
  EXPECT_EQ(kStrongKinds[0].bytes, 599307984u);
  EXPECT_EQ(kStrongKinds[1].entries, uint64_t{2768} * 2187 * 2048);
  EXPECT_EQ(kStrongKinds[1].bytes, 2479561114u);
  // Every entry has its digit: the top digits of the last bytes cover the entries above 4B.
  for (const StrongKind& k : kStrongKinds) {
    EXPECT_GE(k.lowEntries + k.bytes, k.entries);
    EXPECT_LT(k.lowEntries, k.entries);
    EXPECT_NE(knownTableFile(k.file), nullptr) << k.file;
  }
}

}  // namespace
}  // namespace qd
