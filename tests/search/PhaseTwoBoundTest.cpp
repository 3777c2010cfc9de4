// The small bound of phase 2 that covers the slice edges, against a search of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "search/SearchCore.h"
#include "search/SearchSetup.h"
#include "tables/CoordCube.h"

namespace qd {
namespace {

// Every corner permutation with every slice permutation: the bound is the exact distance
// inside the subgroup, as a plain breadth-first search over all 967,680 pairs finds it.
TEST(PhaseTwoBoundTest, CornerSliceDistanceIsExact) {
  test::ensureSearchTables();
  search_core::prepareTwoPhase();
  std::vector<uint8_t> dist(size_t{kCornPerms} * 24, 255);
  std::vector<uint32_t> frontier = {0}, next;
  dist[0] = 0;
  for (int depth = 0; !frontier.empty(); ++depth) {
    next.clear();
    for (const uint32_t s : frontier) {
      const int cp = static_cast<int>(s / 24), slice = static_cast<int>(s % 24);
      for (const int m : kPhase2Moves) {
        const uint32_t t = cornPermMove[cp][m] * 24u + sliceSortedMove[slice][m];
        if (dist[t] != 255) continue;
        dist[t] = static_cast<uint8_t>(depth + 1);
        next.push_back(t);
      }
    }
    frontier.swap(next);
  }
  int wrong = 0;
  for (int cp = 0; cp < kCornPerms; ++cp)
    for (int slice = 0; slice < 24; ++slice) {
      const int expected = dist[size_t{24} * cp + slice];
      if (search_core::phase2CornerSliceDistance(cp, slice) != expected && ++wrong < 5)
        ADD_FAILURE() << "cornPerm " << cp << " slice " << slice << ": "
                      << search_core::phase2CornerSliceDistance(cp, slice) << " instead of "
                      << expected;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace qd
