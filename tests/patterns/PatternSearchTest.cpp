// The pattern search without a thread: the variants, the enumeration's results checked face by
// face from outside, a count against brute force over the half-turn cubes, and the patterns
// of the command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "cube/CubiCube.h"
#include "patterns/PatternCheck.h"
#include "patterns/PatternEnumerator.h"
#include "patterns/PatternText.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

using test::cubeShows;
using test::key;

// Feeds pattern sets, mostly parsed from text, to PatternEnumerator and judges the cubes it
// reports by independent means. enumerate() collects the cubes and counts the stop queries, and
// keys() turns a run into a set so that two runs can be compared whatever their order. Single
// faces are checked with cubeShows, the continuous rule by filtering an unrestricted run, and
// completeness against all cubes reachable by half turns. The last tests cover the text form
// itself, both what it yields and what it refuses.
struct Enumerated {
  std::vector<Facelets> cubes;
  int stopAsked = 0;
  bool stopped = false;
};

// A negative stopAfter never stops the search. Otherwise the stop callback answers yes as soon as
// that many cubes are collected, so 0 stops at the first query. The queries are counted even when
// the answer is no, which lets a test see whether the search asked at all.
Enumerated enumerate(const PatternSet& set, int stopAfter = -1) {
  Enumerated run;
  PatternEnumerator search(set);
  search.run([&](const FaceletCube& c) { run.cubes.push_back(c.facelets); },
             [&] {
               ++run.stopAsked;
               return stopAfter >= 0 && static_cast<int>(run.cubes.size()) >= stopAfter;
             });
  run.stopped = search.stopped();
  return run;
}

// Duplicates vanish in the set, so a test that cares about them must compare its size with
// run.cubes.size().
std::set<std::string> keys(const Enumerated& run) {
  std::set<std::string> out;
  for (const Facelets& f : run.cubes) out.insert(key(f));
  return out;
}

PatternSet patterns(const std::vector<std::string>& texts, bool continuous = false) {
  return patternSetFromTexts(texts, continuous);
}

class PatternSearchTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }
};

// ---- variants ----

TEST_F(PatternSearchTest, VariantsAreTheQuarterTurnsThenTheirMirrorImages) {
  const PatternCells p = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // nine distinct marks show every move
  const PatternVariants v = patternVariants(p);
  EXPECT_EQ(v[1], (PatternCells{7, 4, 1, 8, 5, 2, 9, 6, 3}));
  EXPECT_EQ(v[4], (PatternCells{3, 2, 1, 6, 5, 4, 9, 8, 7}));
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 9; ++k) {
      // Cell k of variant i shows the cell of p that the turns (and mirror) carried there.
      int src = -1;
      // Inverts squareImage by trying every source cell. For variant 1 and k = 0, cell 6 is the
      // one that a quarter turn carries to 0, so the variant must show mark 7 there. If no cell
      // landed on k, src would stay -1 and the assertion below would fail.
      for (int s = 0; s < 9; ++s)
        if (test::squareImage(s, i % 4, i >= 4) == k) src = s;
      ASSERT_GE(src, 0);
      EXPECT_EQ(v[i][k], p[src]) << "variant " << i << " cell " << k;
    }
  }
}

// ---- edge cases of the enumeration ----

TEST_F(PatternSearchTest, WithEveryBoxSwitchedOffTheSearchEndsAtOnceWithNothing) {
  PatternSet set;                                   // every cell type 6 ...
  for (auto& face : set.allowed) face.fill(false);  // ... so every box is switched off
  const Enumerated run = enumerate(set);
  EXPECT_TRUE(run.cubes.empty());
  EXPECT_EQ(run.stopAsked, 0) << "the search went into the tree";
}

TEST_F(PatternSearchTest, OneUniformBoxGivesTheSolvedCubeAlone) {
  const FaceletCube solved;
  // The type number is only a label, so each of 1 to 5 must give the same single cube. Type 6 is
  // left out because a box full of it counts as empty.
  for (char type = '1'; type <= '5'; ++type) {
    const Enumerated run = enumerate(patterns({std::string(9, type)}));
    ASSERT_EQ(run.cubes.size(), 1u) << "type " << type;
    EXPECT_EQ(run.cubes[0], solved.facelets);
  }
}

TEST_F(PatternSearchTest, AFaceWithNoPatternAllowedGivesNothing) {
  PatternSet set = patterns({"111111111", "121212121", "112112112"});
  ASSERT_FALSE(enumerate(set).cubes.empty());
  for (int face = 0; face < 6; ++face) {
    // Each round starts from a fresh copy, so exactly one face is without patterns. The full set
    // was shown to give cubes first, so an empty result comes from that face.
    PatternSet without = set;
    without.allowed[face].fill(false);
    EXPECT_TRUE(enumerate(without).cubes.empty()) << faceName[face];
  }
}

TEST_F(PatternSearchTest, TurnedAndMirroredPatternsMatchTheSameCubes) {
  // Stripes are not symmetric under a quarter turn, and "112" is not under the mirror.
  const std::set<std::string> base = keys(enumerate(patterns({"111111111", "112112112"})));
  ASSERT_GT(base.size(), 1u);
  // In order: stripes turned a quarter, mirrored, turned the other way, and with the two labels
  // exchanged. Swapping 1 and 2 in "221" gives "112", and only same-or-different matters to a
  // match.
  for (const char* other : {"111111222", "211211211", "222111111", "221221221"}) {
    EXPECT_EQ(keys(enumerate(patterns({"111111111", other}))), base) << other;
  }
}

TEST_F(PatternSearchTest, EveryCubeFoundIsLegalMatchesItsFacesAndComesOnce) {
  // The cases cover patterns allowed on every face, patterns tied to named faces, and the
  // continuous rule.
  const struct {
    std::vector<std::string> texts;
    bool continuous;
  } cases[] = {
      {{"111111111", "121212121", "112112112"}, false},
      {{"123123123:URF", "111111111", "111222333:DLB"}, false},
      {{"123456123"}, true},
  };
  for (const auto& c : cases) {
    const PatternSet set = patterns(c.texts, c.continuous);
    const Enumerated run = enumerate(set);
    ASSERT_FALSE(run.cubes.empty()) << c.texts[0];
    for (const Facelets& f : run.cubes) {
      FaceletCube cube;
      cube.facelets = f;
      EXPECT_EQ(cubeFault(cube), std::nullopt) << key(f);
      EXPECT_TRUE(cubeShows(f, set)) << c.texts[0];
      if (c.continuous) {
        EXPECT_TRUE(test::continuous(f)) << c.texts[0];
      }
    }
    EXPECT_EQ(keys(run).size(), run.cubes.size()) << "a cube came twice";
  }
}

TEST_F(PatternSearchTest, ContinuousKeepsExactlyTheCubesWhoseEdgesJoinTheirCorners) {
  const std::vector<std::string> texts = {"123123123", "111111111", "112112222"};
  const Enumerated all = enumerate(patterns(texts, false));
  const Enumerated joined = enumerate(patterns(texts, true));
  std::set<std::string> expected;
  for (const Facelets& f : all.cubes)
    if (test::continuous(f)) expected.insert(key(f));
  // The expected set must be smaller than the full run and not empty. Otherwise the comparison
  // could pass with a flag that does nothing or one that rejects everything.
  ASSERT_LT(expected.size(), all.cubes.size()) << "the rule must leave some cube out";
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(keys(joined), expected);
}

TEST_F(PatternSearchTest, AStopRequestEndsTheRunAtTheNextStep) {
  const Enumerated run = enumerate(patterns({"123456123", "123456321"}), 3);
  EXPECT_TRUE(run.stopped);
  // Exactly three requires a stop query between the third find and a possible fourth; asking less
  // often could let more cubes through.
  EXPECT_EQ(run.cubes.size(), 3u);
}

// ---- against brute force ----

// The code of a cube's permutations; orientations are left out, half turns keep them at 0.
uint64_t permutationCode(const CubiCube& c) {
  uint64_t k = c.getCornPerm();
  // Twelve edges at 4 bits take 48 bits, which leaves 16 for the corner permutation. Its 8! =
  // 40320 values fit below 65536, so the code does not overflow and different permutations keep
  // different codes.
  for (const EdgeCubie& e : c.edges) k = k << 4 | e.e;
  return k;
}

// The cubes the six half turns generate (663552 of them), by breadth-first search.
std::vector<CubiCube> halfTurnCubes() {
  std::vector<CubiCube> all{CubiCube()};
  std::unordered_set<uint64_t> seen{permutationCode(all[0])};
  seen.reserve(700000);
  // The vector is both result and queue: cubes appended in the loop are expanded later, until no
  // new code turns up. It is walked by index because push_back may move the elements.
  for (size_t i = 0; i < all.size(); ++i)
    for (int face = 0; face < 6; ++face) {
      CubiCube next = all[i];
      next.move(face);
      next.move(face);
      if (seen.insert(permutationCode(next)).second) all.push_back(next);
    }
  return all;
}

TEST_F(PatternSearchTest, AmongHalfTurnCubesTheSearchFindsExactlyThoseBruteForceMatches) {
  const std::vector<CubiCube> group = halfTurnCubes();
  ASSERT_EQ(group.size(), 663552u);
  const PatternSet set = patterns({"111111111", "121212121", "112112112", "111121111"});
  std::set<uint64_t> brute;
  std::unordered_set<uint64_t> inGroup;
  inGroup.reserve(group.size());
  for (const CubiCube& c : group) {
    inGroup.insert(permutationCode(c));
    FaceletCube f;
    f.fromCubieCube(c);
    if (cubeShows(f.facelets, set)) brute.insert(permutationCode(c));
  }
  ASSERT_GT(brute.size(), 10u);
  std::set<uint64_t> found;
  for (const Facelets& f : enumerate(set).cubes) {
    FaceletCube cube;
    cube.facelets = f;
    const CubiCube c(cube);
    // The search also returns cubes that half turns cannot reach. Orientation has to be tested
    // separately, since permutationCode ignores it and a twisted or flipped cube could share its
    // code with a member of the group.
    bool turned = false;
    for (const EdgeCubie& e : c.edges) turned = turned || e.o != 0;
    for (const CornerCubie& k : c.corners) turned = turned || k.o != 0;
    if (!turned && inGroup.count(permutationCode(c))) found.insert(permutationCode(c));
  }
  // Comparing the sizes first gives a short message before the sets themselves are compared.
  EXPECT_EQ(found.size(), brute.size());
  EXPECT_EQ(found, brute);
}

// ---- patterns as text ----

TEST_F(PatternSearchTest, PatternTextsGiveCellsAndFaces) {
  const PatternSet set = patterns({"123456123:UD", "111111111:rfLb"});
  EXPECT_EQ(set.cells[0], (PatternCells{1, 2, 3, 4, 5, 6, 1, 2, 3}));
  // Indexed by face in the order U, R, F, D, L, B, so "UD" sets 0 and 3. The second text sets 1,
  // 2, 4 and 5, and its mixed case shows that small letters are accepted too.
  const bool box0[6] = {true, false, false, true, false, false};
  const bool box1[6] = {false, true, true, false, true, true};
  for (int f = 0; f < 6; ++f) {
    EXPECT_EQ(set.allowed[f][0], box0[f]) << f;
    EXPECT_EQ(set.allowed[f][1], box1[f]) << f;
    EXPECT_FALSE(set.allowed[f][2]) << "an unused box is switched off";
  }
}

TEST_F(PatternSearchTest, MalformedPatternTextsAreRefusedByName) {
  const char* bad[] = {"12345678",   "1234567890",   "123456127",     "12345612x", "666666666",
                       "111111111:", "111111111:UX", "111111111:U:D", ""};
  for (const char* text : bad) {
    try {
      // The first text is valid, so the refusal must come from the second, and the message has to
      // quote that one.
      patterns({"111111111", text});
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const PatternTextError& e) {
      EXPECT_NE(std::string(e.what()).find("'" + std::string(text) + "'"), std::string::npos)
          << e.what();
    }
  }
  EXPECT_THROW(patterns({}), PatternTextError);
  EXPECT_THROW(patterns({"1", "1", "1", "1", "1", "1"}), PatternTextError);
}

}  // namespace
}  // namespace qd
