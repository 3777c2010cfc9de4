#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/CubeSetup.h"
#include "support/TableSetup.h"
#include "tables/CoordCube.h"

namespace qd {
namespace {

class PruneTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureStandardTables(); }
};

std::vector<uint8_t> readFile(const std::string& name) {
  std::ifstream in(test::testDataDir() / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PruneTables, FilesHaveExactSizesAndDecodeToTheLookups) {
  struct File {
    const char* name;
    size_t bytes;
  } files[] = {{"RawFlipSlice", 257720},      {"flipUDslice.move", 4638960},
               {"coordTables.move", 7187240}, {"phase1PF.prun", 28181682},
               {"phase2P.prun", 22321152},    {"fullCornerF.prun", 1513408}};
  for (const File& f : files)
    EXPECT_EQ(std::filesystem::file_size(test::testDataDir() / f.name), f.bytes) << f.name;

  const std::vector<uint8_t> p1 = readFile("phase1PF.prun");
  ASSERT_EQ(p1.size(), kPhase1PFBytes);
  for (uint32_t i : {0u, 1u, 12345u, 9999999u, kPhase1PFBytes - 1}) {
    int b = p1[i];
    for (int d = 0; d < 4; ++d, b /= 3) EXPECT_EQ(phase1PFValue(4 * i + d), b % 3);
    EXPECT_EQ(phase1PFValue(4 * kPhase1PFBytes + i), b % 3);
    EXPECT_LT(p1[i], 243);
  }
  const std::vector<uint8_t> fc = readFile("fullCornerF.prun");
  EXPECT_EQ(fc[0] & 3, 0);  // entry 0 is the solved state, little-endian word 0
  for (uint32_t k : {1u, 77u, 6053615u})
    EXPECT_EQ((fc[k / 4] >> (2 * (k % 4))) & 3, fullCornerFValue(k));

  const std::vector<uint8_t> raw = readFile("RawFlipSlice");
  EXPECT_EQ(raw[4] | raw[5] << 8 | raw[6] << 16 | raw[7] << 24,
            static_cast<int>(flipUDsliceRep[1]));
}

TEST_F(PruneTables, SolvedAndOneMoveDistances) {
  EXPECT_EQ(phase1PFValue(0), 0);
  EXPECT_EQ(phase2PValue(0), 0);
  EXPECT_EQ(fullCornerFValue(0), 0);
  CubiCube solved;
  CoordCube s(solved);
  for (int o = 0; o < 3; ++o) EXPECT_EQ(phase1Distance(s, o), 0);
  EXPECT_EQ(phase2Distance(0, 0), 0);
  EXPECT_EQ(fullCornerDistance(0, 0), 0);

  CubiCube r;
  r.move(R);
  CoordCube cr(r);
  EXPECT_EQ(phase1Distance(cr, 0), 1);
  EXPECT_EQ(phase1Distance(cr, 3), 0);  // not an orientation
  EXPECT_EQ(fullCornerDistance(r.getCornPerm(), r.getTwist()), 1);
  CubiCube u;
  u.move(U);
  CoordCube cu(u);
  // A U turn stays inside the phase 2 subgroup, so phase 1 has nothing to do while phase 2 needs
  // one move.
  EXPECT_EQ(phase1Distance(cu, 0), 0);
  EXPECT_EQ(phase2Distance(u.getCornPerm(), u.getUdEdgePerm()), 1);
  EXPECT_EQ(cornPermPhase2Dist[0], 0);
  EXPECT_EQ(cornPermPhase2Dist[u.getCornPerm()], 1);
}

// The distances are exact: never more than the length of a scramble, a neighbour differs by at
// most one, and the stored value is the distance mod 3.
TEST_F(PruneTables, DistancesAreConsistent) {
  std::mt19937 rng(17);
  for (int n = 0; n < 60; ++n) {
    const int len = 1 + n % 14;
    CubiCube c = test::randomCube(rng, len);
    CubiCube scratch = c;
    CoordCube cc(scratch);
    const int d1 = phase1Distance(cc, 0);
    const int dc = fullCornerDistance(c.getCornPerm(), c.getTwist());
    EXPECT_LE(d1, len);
    EXPECT_LE(dc, len);
    EXPECT_LE(d1, 12);
    EXPECT_LE(dc, 11);
    for (int o = 1; o < 3; ++o) EXPECT_LE(phase1Distance(cc, o), 12);
    for (int m = 0; m < 18; ++m) {
      CubiCube d = c;
      // Move m turns face m / 3 by m % 3 + 1 quarter turns: m = 5 is face 1 turned three times.
      for (int k = 0; k <= m % 3; ++k) d.move(m / 3);
      CubiCube ds = d;
      CoordCube cd(ds);
      EXPECT_LE(std::abs(phase1Distance(cd, 0) - d1), 1);
      EXPECT_LE(std::abs(fullCornerDistance(d.getCornPerm(), d.getTwist()) - dc), 1);
    }
  }
  // Phase 2 on cubes of the subgroup.
  std::uniform_int_distribution<int> pick(0, 9);
  for (int n = 0; n < 60; ++n) {
    CubiCube c;
    const int len = 1 + n % 18;
    for (int k = 0; k < len; ++k) {
      // Drawing from the phase 2 moves alone keeps the cube in the subgroup, where the phase 2
      // coordinates are defined.
      const int m = kPhase2Moves[pick(rng)];
      for (int p = 0; p <= m % 3; ++p) c.move(m / 3);
    }
    const int d2 = phase2Distance(c.getCornPerm(), c.getUdEdgePerm());
    EXPECT_LE(d2, len);
    EXPECT_LE(d2, 18);
    // Solving the whole state also solves its corners, so the corner distance is a lower bound.
    EXPECT_GE(d2, cornPermPhase2Dist[c.getCornPerm()]);
  }
}

TEST_F(PruneTables, DistFromMod3) {
  // Of d - 1, d and d + 1 exactly one has a given remainder mod 3, so a neighbour's distance and a
  // stored remainder fix the real distance: d = 5 with remainder 0 gives 6.
  for (int d = 1; d < 18; ++d)
    for (int delta : {-1, 0, 1}) EXPECT_EQ(distFromMod3[d][(d + delta) % 3], d + delta);
  // Row 0 is checked apart, because a distance below 0 does not exist and -1 % 3 is -1 in C++,
  // which is no index.
  EXPECT_EQ(distFromMod3[0][0], 0);
  EXPECT_EQ(distFromMod3[0][1], 1);
}

}  // namespace
}  // namespace qd
