// The coset explorer's search: counts per length against a breadth-first search over the
// whole group, the symmetric marking, and the texts and refusals of its driver.
#include "search/CosetSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "cube/CubiCube.h"
#include "cube/Symmetries.h"
#include "platform/HeadlessMainLoop.h"
#include "search/SearchSetup.h"
#include "settings/Options.h"
#include "tables/CosetTables.h"

namespace qd {
namespace {

void ensureCosetSetup() {
  test::ensureSearchTables();
  NullProgress progress;
  TableContext ctx{std::getenv("QUADRELLE_DATA_DIR"), progress};
  ensureCosetTables(ctx);
}

bool inK(const CubiCube& c) {
  return c.getTwist() == 0 && c.getFlip() == 0 && c.getSlice() == 0 && c.getCornSlice() == 0;
}

std::string key(const CubiCube& c) {
  std::string k(sizeof c.corners + sizeof c.edges, '\0');
  std::memcpy(k.data(), &c.corners, sizeof c.corners);
  std::memcpy(k.data() + sizeof c.corners, &c.edges, sizeof c.edges);
  return k;
}

// The elements of K first reached with 1, 2, ... `lengths` moves from `start`: a plain
// breadth-first search over whole cubes with all 18 moves.
std::vector<uint64_t> breadthFirstCounts(const CubiCube& start, int lengths) {
  std::unordered_set<std::string> seen{key(start)};
  std::vector<CubiCube> frontier{start};
  std::vector<uint64_t> counts(lengths + 1, 0);
  for (int d = 1; d <= lengths; ++d) {
    std::vector<CubiCube> next;
    for (const CubiCube& c : frontier)
      for (int face = 0; face < 6; ++face) {
        CubiCube n = c;
        for (int p = 0; p < 3; ++p) {
          n.move(face);
          if (!seen.insert(key(n)).second) continue;
          if (inK(n)) ++counts[d];
          next.push_back(n);
        }
      }
    frontier = std::move(next);
  }
  return counts;
}

struct CosetRun {
  std::vector<uint64_t> counts;  // elements first reached at each length (index 0 unused)
  uint16_t mask;
};

CosetRun runCoset(const CubiCube& cube, int lengths, bool symmetry) {
  HeadlessMainLoop loop;
  Options options;
  FaceletCube f;
  f.fromCubieCube(cube);
  CosetSearch search(f, loop, options, lengths, std::chrono::system_clock::now, symmetry);
  search.Continue();
  loop.runUntil([&] { return search.finished(); });
  EXPECT_EQ(search.failure(), "");
  EXPECT_FALSE(search.stopped());
  CosetRun run{std::vector<uint64_t>(lengths + 1, 0), search.symmetryMask()};
  for (int i = 1; i <= lengths; ++i)
    run.counts[i] = search.state().reachedAt(i) - search.state().reachedAt(i - 1);
  return run;
}

TEST(CosetSearch, CountsPerLengthMatchBreadthFirstSearch) {
  ensureCosetSetup();
  struct Case {
    const char* maneuver;
    int lengths;
  };
  // Near K, with and without symmetry; the solved cube's coset is K itself.
  for (const Case& c : {Case{"F R U2", 5}, Case{"R", 5}, Case{"", 4}, Case{"F2 B'", 4}}) {
    SCOPED_TRACE(c.maneuver);
    const CubiCube cube = test::applyManeuver(CubiCube(), c.maneuver);
    const std::vector<uint64_t> expected = breadthFirstCounts(cube, c.lengths);
    EXPECT_EQ(runCoset(cube, c.lengths, true).counts, expected);
  }
}

TEST(CosetSearch, SymmetricCosetReachesTheSameCountsWithoutTheReduction) {
  ensureCosetSetup();
  for (const char* m : {"", "F2", "R L", "U R2 D"}) {
    SCOPED_TRACE(m);
    const CubiCube cube = test::applyManeuver(CubiCube(), m);
    const CosetRun with = runCoset(cube, 7, true);
    EXPECT_NE(with.mask, 1) << "the case must have a symmetry";
    const CosetRun without = runCoset(cube, 7, false);
    EXPECT_EQ(without.mask, 1);
    EXPECT_EQ(with.counts, without.counts);
  }
}

}  // namespace
}  // namespace qd
