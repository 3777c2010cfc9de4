// The symmetry search without a thread: every cube it finds is checked from outside for the
// asked symmetries, anti-symmetries, colour counts and piece moves; the counts for the small
// types are the editor's "Size" column.
#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

#include "cube/CubiCube.h"
#include "patterns/SymEnumerator.h"
#include "patterns/SymmetryCheck.h"
#include "patterns/SymmetryTypes.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

// Runs SymEnumerator through its hooks and examines every cube it reports. settingsFor() turns a
// type name, optionally with a subgroup, into the symmetry sets; a test then adjusts colours, mode
// and exactness before enumerate() runs the search and gathers the cubes. The sets are bit masks
// with one bit per symmetry, bit 0 being the identity. Results are checked by conjugating the cube
// anew or against the size texts of the type table. The final test needs no search and checks
// closure, subgroups and normalizers directly.
struct Enumerated {
  std::vector<FaceletCube> cubes;
  bool stopped = false;
  int cornerTests = 0;
};

Enumerated enumerate(const SymSearchSettings& settings, int stopAfter = -1) {
  Enumerated run;
  SymEnumerator search(settings);
  SymEnumerator::Hooks hooks;
  // Answering false means that no corner class is ever reported as known, so this hook prunes
  // nothing and only counts how often it is asked.
  hooks.cornerClassKnown = [&](const FaceletCube&) {
    ++run.cornerTests;
    return false;
  };
  hooks.found = [&](const FaceletCube& c) { run.cubes.push_back(c); };
  hooks.stop = [&] { return stopAfter >= 0 && static_cast<int>(run.cubes.size()) >= stopAfter; };
  search.run(hooks);
  run.stopped = search.stopped();
  return run;
}

// H and A of a type, or of a type with one of its subgroups of index 2 as the symmetries and
// the rest of the type as anti-symmetries.
SymSearchSettings settingsFor(const std::string& type, const std::string& subgroup = {}) {
  SymSearchSettings s;
  const int t = *typeByItemText(type);
  if (subgroup.empty()) {
    s.h = typeElements(t);
  } else {
    int k = -1;
    // Only the type's own index-2 subgroups are searched, so a name that exists elsewhere in the
    // table but does not belong to this type fails the expectation below.
    for (int e : index2Subgroups(t))
      if (typeByItemText(subgroup) == e || symmetryTypes[e].itemText == subgroup) k = e;
    EXPECT_GE(k, 0) << subgroup;
    s.h = typeElements(k);
    // The anti-symmetries are what remains of the type once the subgroup is taken out. For "C2h
    // (b)" with "Cs (b)", H is {0, 3} and A is {10, 13}.
    s.a = typeElements(t) & ~s.h;
  }
  // Taken of H, not of the whole type; with a subgroup the two sets differ.
  s.normalizer = normalizerOf(s.h);
  s.allowIsomorphics = true;
  return s;
}

int colourCount(const FaceletCube& c, int face) {
  std::set<int> colours;
  for (int k = 0; k < 9; ++k) colours.insert(c.facelets[9 * face + k]);
  return static_cast<int>(colours.size());
}

class SymSearchTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
};

struct Case {
  const char* type;
  const char* subgroup;  // "" for none
  // Bit n allows n colours on a face: 0b110 allows one or two, 0b1110 up to three, and 0b1111110
  // any number from one to six.
  uint8_t colours;
  SymPermMode mode;
  bool exact;
  bool noSelfInverse;
  int stopAfter;  // -1: the whole search
};

TEST_F(SymSearchTest, EveryFoundCubeHasExactlyTheAskedSymmetryAndAntiSymmetry) {
  const Case cases[] = {
      {"D4h", "", 0b110, SymPermMode::FullCube, true, false, -1},
      {"D4h", "", 0b1111110, SymPermMode::FullCube, false, false, -1},
      {"Oh", "Th ", 0b1111110, SymPermMode::FullCube, false, false, -1},
      {"Td", "T", 0b1111110, SymPermMode::FullCube, true, false, -1},
      {"C2h (b)", "Cs (b)", 0b110, SymPermMode::FullCube, true, false, 300},
      {"D2h (face)", "C2h (a)", 0b1110, SymPermMode::FullCube, true, true, 300},
      {"D3d", "S6", 0b1111110, SymPermMode::FullCube, false, false, -1},
      {"C4v", "", 0b1110, SymPermMode::EdgesEven, true, false, -1},
      {"D4h", "", 0b1111110, SymPermMode::CornersEven, true, false, -1},
      {"C2v (a1)", "", 0b110, SymPermMode::FullCube, true, true, 300},
      {"S6", "C3", 0b1111110, SymPermMode::FullCube, false, true, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.subgroup);
    SymSearchSettings s = settingsFor(c.type, c.subgroup);
    s.colorCounts = c.colours;
    s.mode = c.mode;
    s.exact = c.exact;
    s.noSelfInverse = c.noSelfInverse;
    const Enumerated run = enumerate(s, c.stopAfter);
    ASSERT_FALSE(run.cubes.empty());
    std::set<Facelets> distinct;
    for (const FaceletCube& f : run.cubes) {
      distinct.insert(f.facelets);
      const CubiCube cube(f);
      // Both masks are computed from the finished cube by conjugation, independently of the
      // settings that led the search to it.
      const uint64_t sym = test::symmetriesOf(cube);
      const uint64_t anti = test::antiSymmetriesOf(cube);
      // Every asked symmetry holds; exactly those with "Exactly this Symmetry".
      EXPECT_EQ(sym & s.h, s.h);
      EXPECT_EQ(anti & s.a, s.a);
      if (c.exact) EXPECT_EQ(sym, s.h);
      // Bit 0 of the anti-symmetries is the identity, and a cube mapped to its inverse by the
      // identity is its own inverse.
      if (c.noSelfInverse) EXPECT_FALSE(anti & 1);
      // Shifting by the colour count brings its bit to the bottom. A face with three colours under
      // 0b110 gives 0 and fails.
      for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(c.colours >> colourCount(f, face) & 1) << "face " << face;
      // The conditions for a cube that can be reached by turns: corner twists divisible by 3, an
      // even number of flipped edges and, on the next line, equal parity of corners and edges.
      EXPECT_TRUE(cube.twistSum() % 3 == 0 && cube.flipSum() % 2 == 0);
      EXPECT_EQ(cube.cornerParityEven(), cube.edgeParityEven());
      // The mode is part of the loop condition, so the loop runs only for EdgesEven, where every
      // corner must be at home and untwisted. The next loop does the same for the edges under
      // CornersEven.
      for (int p = 0; p < 8 && c.mode == SymPermMode::EdgesEven; ++p)
        EXPECT_EQ(cube.corners[p], (CornerCubie{static_cast<uint8_t>(p), 0}));
      for (int p = 0; p < 12 && c.mode == SymPermMode::CornersEven; ++p)
        EXPECT_EQ(cube.edges[p], (EdgeCubie{static_cast<uint8_t>(p), 0}));
    }
    EXPECT_EQ(distinct.size(), run.cubes.size()) << "a cube was found twice";
  }
}

TEST_F(SymSearchTest, WithEveryColourCountTheSmallTypesGiveTheirSize) {
  // The "Size" column counts the cubes having at least the type's symmetry.
  for (int t = 0; t <= 16; ++t) {
    SCOPED_TRACE(std::string(symmetryTypes[t].itemText));
    SymSearchSettings s = settingsFor(std::string(symmetryTypes[t].itemText));
    // All counts from one to six are allowed, so the colour filter removes nothing and the total
    // depends on symmetry alone.
    s.colorCounts = 0b1111110;
    s.exact = false;
    const Enumerated run = enumerate(s);
    EXPECT_EQ(std::to_string(run.cubes.size()), symmetryTypes[t].size);
  }
}

TEST_F(SymSearchTest, ExactSymmetryLeavesOutTheCubesWithMoreSymmetry) {
  SymSearchSettings s = settingsFor("D4h");
  s.colorCounts = 0b1111110;
  s.exact = false;
  const Enumerated higher = enumerate(s);
  s.exact = true;
  const Enumerated exact = enumerate(s);
  std::set<Facelets> all;
  for (const FaceletCube& f : higher.cubes) all.insert(f.facelets);
  int withMore = 0;
  for (const FaceletCube& f : higher.cubes)
    if (test::symmetriesOf(CubiCube(f)) != s.h) ++withMore;
  EXPECT_GT(withMore, 0);
  // Every cube of the wider run has either exactly H or more, so the two parts must add up to the
  // whole. Together with the membership check below, this shows that the exact run drops only the
  // cubes with extra symmetry.
  EXPECT_EQ(exact.cubes.size() + withMore, higher.cubes.size());
  for (const FaceletCube& f : exact.cubes) EXPECT_TRUE(all.count(f.facelets));
}

TEST_F(SymSearchTest, TheFullGroupWithTwoColoursFindsTheSolvedCube) {
  SymSearchSettings s = settingsFor("Oh");
  const Enumerated run = enumerate(s);
  bool solved = false;
  for (const FaceletCube& f : run.cubes) solved = solved || f.facelets == FaceletCube().facelets;
  EXPECT_TRUE(solved);
}

TEST_F(SymSearchTest, ASelfInverseSelectionGivesOnlyCubesEqualToTheirInverse) {
  SymSearchSettings s = settingsFor("D4h");
  // Bit 0 in A asks that the identity map the cube to its inverse. Closing the sets then makes
  // every element of H an anti-symmetry as well, since h times the identity is h.
  s.a = 1;
  closeSymmetries(s.h, s.a);
  s.colorCounts = 0b1111110;
  s.exact = false;
  const Enumerated run = enumerate(s);
  ASSERT_FALSE(run.cubes.empty());
  for (const FaceletCube& f : run.cubes) {
    const CubiCube c(f);
    CornerCubes cc;
    EdgeCubes ee;
    // A cube equals its inverse exactly when applying it twice gives the identity, so corners and
    // edges are each multiplied by themselves.
    cornerMultiply(c.corners, c.corners, cc);
    edgeMultiply(c.edges, c.edges, ee);
    EXPECT_EQ(cc, identityCorners());
    EXPECT_EQ(ee, identityEdges());
  }
}

TEST_F(SymSearchTest, OddModesSwapTwoPiecesOutsideThePatternToMakeACube) {
  struct OddCase {
    SymPermMode mode;
    bool cornersKept;  // the pattern is in the edges
  };
  for (const OddCase oc :
       {OddCase{SymPermMode::EdgesOdd, false}, OddCase{SymPermMode::CornersOdd, true}}) {
    SymSearchSettings s = settingsFor("C4");
    s.mode = oc.mode;
    s.colorCounts = 0b1111110;
    const Enumerated run = enumerate(s, 40);
    ASSERT_FALSE(run.cubes.empty());
    EXPECT_EQ(parityMode(oc.mode), oc.cornersKept ? 1 : 2);
    for (const FaceletCube& f : run.cubes) {
      const CubiCube c(f);
      EXPECT_EQ(c.cornerParityEven(), c.edgeParityEven());  // a legal cube to show
      if (!oc.cornersKept) {
        // The pattern lies in the edges and has odd parity, so the corners need one swap to match
        // it. URF and UFL trade places and the other six stay at home; in the other mode the edges
        // FR and FL play that part.
        EXPECT_EQ(c.corners[URF].c, UFL);
        EXPECT_EQ(c.corners[UFL].c, URF);
        for (int p = 2; p < 8; ++p) EXPECT_EQ(c.corners[p].c, p);
        EXPECT_FALSE(c.edgeParityEven());
      } else {
        EXPECT_EQ(c.edges[FR].e, FL);
        EXPECT_EQ(c.edges[FL].e, FR);
        EXPECT_FALSE(c.cornerParityEven());
      }
    }
  }
}

TEST_F(SymSearchTest, NoColourBoxCheckedMeansOneColourPerFace) {
  SymSearchSettings s = settingsFor("D4h");
  // An empty mask must act like 0b10, not like a search in which no face can pass.
  s.colorCounts = 0;
  s.exact = false;
  const Enumerated run = enumerate(s);
  ASSERT_EQ(run.cubes.size(), 1u);  // only the solved cube has one colour on every face
  EXPECT_EQ(run.cubes[0].facelets, FaceletCube().facelets);
}

TEST_F(SymSearchTest, TheCornerClassTestIsAskedUnlessIsomorphicsAreAllowedAndStopEndsTheRun) {
  SymSearchSettings s = settingsFor("D4h");
  s.allowIsomorphics = false;
  EXPECT_GT(enumerate(s).cornerTests, 0);
  s.allowIsomorphics = true;
  EXPECT_EQ(enumerate(s).cornerTests, 0);

  // The identity alone puts no restriction on the cube, so this search is far too large to finish
  // and has to end through the stop hook.
  SymSearchSettings big = settingsFor("C1 (Identitiy)");
  const Enumerated run = enumerate(big, 5);
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.cubes.size(), 5u);
}

TEST_F(SymSearchTest, ClosureOfTheGeneratorButtonsIsTheTypeAndTheNormalizerIsAsKnown) {
  for (int t = 0; t < kSymmetryEntries; ++t) {
    SCOPED_TRACE(t);
    // H starts with the identity, and the type's generators are added to it. Negative tags are
    // skipped, as they name no symmetry.
    SymSet h = 1, a = 0;
    for (int tag : symmetryTypes[t].generatorTags)
      if (tag >= 0) h |= symBit(tag);
    closeSymmetries(h, a);
    EXPECT_EQ(h, typeElements(t));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(std::to_string(symCount(h)), symmetryTypes[t].order);
    // Every lower-box entry is a subgroup of index 2.
    for (int k : index2Subgroups(t)) {
      // No bit of the subgroup may lie outside the type. With the size check that follows, this
      // makes it exactly half of the group.
      EXPECT_EQ(typeElements(k) & ~typeElements(t), 0u);
      EXPECT_EQ(2 * symCount(typeElements(k)), symCount(typeElements(t)));
    }
    // The normalizer holds the group.
    EXPECT_EQ(normalizerOf(typeElements(t)) & typeElements(t), typeElements(t));
  }
  const SymSet d4h = typeElements(7), d3d = typeElements(3), all = typeElements(0);
  EXPECT_EQ(normalizerOf(all), all);
  EXPECT_EQ(normalizerOf(1), all);
  EXPECT_EQ(normalizerOf(typeElements(31)), all);  // Ci: the centre reflection commutes
  EXPECT_EQ(normalizerOf(d4h), d4h);
  EXPECT_EQ(normalizerOf(typeElements(21)), d4h);  // C4
  EXPECT_EQ(normalizerOf(typeElements(26)), d3d);  // C3
  EXPECT_EQ(normalizerOf(typeElements(6)), all);   // T is normal in Oh
  // An anti-symmetry times an anti-symmetry is a symmetry.
  SymSet h = 1, a = symBit(2);
  closeSymmetries(h, a);
  EXPECT_EQ(h, typeElements(29));  // C2 (a) = {0, 4}
  EXPECT_EQ(a, symBit(2) | symBit(6));
}

}  // namespace
}  // namespace qd
