// Pattern databases of the incomplete-cube search, built for each search over exactly what its
// cube defines. The start-up tables bound positions and orientations apart (an edge group's
// positions, the corner twists, the flips only at the leaves); these tables bound them together:
// an edge group with the flips of its pieces, the known corners with every corner's twist, a
// few known edges with every edge's flip. Each is a breadth-first search back from the goal
// over the move tables, a few million bytes at most, so it takes milliseconds. They only prune:
// every value is the exact distance of a relaxed goal, never more than the true distance.
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "cube/CubiCube.h"
#include "tables/CoordCube.h"
#include "tables/IncompTables.h"

namespace qd {

namespace {

// Layered breadth-first search from the goal entries in `frontier`; `neighbours(i, visit)` calls
// visit(j) for the 18 neighbours j of entry i until visit returns true, and says whether it did.
// Once fewer entries are left than the frontier holds, each layer is found backwards: an entry
// left over is in the next layer when some neighbour is in the last one (the move set holds
// every move's inverse), and most find one among their first few neighbours.
template <class Neighbours>
void patternSearch(std::vector<uint8_t>& dist, uint32_t size, std::vector<uint32_t> frontier,
                   Neighbours neighbours) {
  dist.assign(size, kUnreached);
  for (const uint32_t i : frontier) dist[i] = 0;
  uint64_t left = size - frontier.size();
  std::vector<uint32_t> next;
  uint8_t d = 1;
  for (; !frontier.empty() && left > 2 * frontier.size() && d < kUnreached; ++d) {
    next.clear();
    for (const uint32_t i : frontier)
      neighbours(i, [&](uint32_t j) {
        if (dist[j] != kUnreached) return false;
        dist[j] = d;
        next.push_back(j);
        return false;
      });
    left -= next.size();
    frontier.swap(next);
  }
  if (frontier.empty()) return;
  for (uint64_t added = 1; added > 0 && left > 0 && d < kUnreached; ++d) {
    added = 0;
    const uint8_t last = static_cast<uint8_t>(d - 1);
    for (uint32_t i = 0; i < size; ++i) {
      if (dist[i] != kUnreached) continue;
      if (neighbours(i, [&](uint32_t j) { return dist[j] == last; })) {
        dist[i] = d;
        ++added;
      }
    }
    left -= added;
  }
}

int edgePositionOf(const EdgeCubes& edges, uint8_t cubie) {
  for (int p = 0; p < 12; ++p)
    if (edges[p].e == cubie) return p;
  return -1;
}

// Goal: the group's cubies at home; the flips of those whose flip is given 0, the others any.
std::vector<uint8_t> edgeFlipDistFor(const uint8_t* cubies, int k, uint32_t given) {
  std::vector<uint8_t> dist;
  const uint32_t goal = orderedPosition(cubies, k, 12);
  std::vector<uint32_t> frontier;
  for (uint32_t f = 0; f < (1u << k); ++f)
    if ((f & given) == 0) frontier.push_back(goal << k | f);
  const uint32_t mask = (1u << k) - 1;
  const uint8_t* flips = edgeGroupFlipMove[k - 1].data();
  patternSearch(dist, kEdgeGroupSize[k] << k, std::move(frontier), [&](uint32_t i, auto visit) {
    const uint32_t pos = i >> k, f = i & mask;
    for (int m = 0; m < 18; ++m)
      if (visit(edgeGroupMoveAt(k, pos, m) << k | (f ^ flips[pos * 18 + m]))) return true;
    return false;
  });
  return dist;
}

// Goal: the k corners at home, every corner untwisted.
std::vector<uint8_t> cornerTwistDistFor(const uint8_t* cubies, int k) {
  std::vector<uint8_t> dist;
  const uint32_t goal = orderedPosition(cubies, k, 8);
  const uint16_t* pos = cornerGroupPosMove[k - 1].data();
  patternSearch(dist, kCornerGroupSize[k] * kTwists, {goal * kTwists},
                [&](uint32_t i, auto visit) {
                  const uint32_t p = i / kTwists, tw = i % kTwists;
                  for (int m = 0; m < 18; ++m)
                    if (visit(pos[p * 18 + m] * kTwists + twistMove[tw][m])) return true;
                  return false;
                });
  return dist;
}

// Goal: the k edges at home, every edge unflipped.
std::vector<uint8_t> flipDistFor(const uint8_t* cubies, int k) {
  std::vector<uint8_t> dist;
  const uint32_t goal = k ? orderedPosition(cubies, k, 12) : 0;
  patternSearch(dist, kEdgeGroupSize[k] * 2048, {goal * 2048}, [&](uint32_t i, auto visit) {
    const uint32_t p = i / 2048, f = i % 2048;
    const uint32_t set = f << 1 | (__builtin_popcount(f) & 1);
    for (int m = 0; m < 18; ++m)
      if (visit((k ? edgeGroupMoveAt(k, p, m) : 0) * 2048 + (flipSetMove[set * 18 + m] >> 1)))
        return true;
    return false;
  });
  return dist;
}

enum Kind { kEdgeFlips, kCornerTwists, kAllFlips };

struct Key {
  int kind;
  int count;
  std::array<uint8_t, kEdgeGroupMax> cubies;
  uint32_t given;
  bool operator<(const Key& o) const {
    return std::tie(kind, count, cubies, given) < std::tie(o.kind, o.count, o.cubies, o.given);
  }
};

Key keyOf(int kind, const uint8_t* cubies, int count, uint32_t given = 0) {
  Key key{kind, count, {}, given};
  std::copy(cubies, cubies + count, key.cubies.begin());
  return key;
}

uint64_t entriesOf(const Key& key) {
  switch (key.kind) {
    case kEdgeFlips:
      return uint64_t{kEdgeGroupSize[key.count]} << key.count;
    case kCornerTwists:
      return uint64_t{kCornerGroupSize[key.count]} * kTwists;
    default:
      return uint64_t{kEdgeGroupSize[key.count]} * 2048;
  }
}

std::vector<uint8_t> build(const Key& key) {
  switch (key.kind) {
    case kEdgeFlips:
      return edgeFlipDistFor(key.cubies.data(), key.count, key.given);
    case kCornerTwists:
      return cornerTwistDistFor(key.cubies.data(), key.count);
    default:
      return flipDistFor(key.cubies.data(), key.count);
  }
}

// Tables by what they describe: a set of cases such as the last layer's needs the same few, and
// a batch or the window's next search finds them here. Bounded, oldest out first.
std::mutex cacheMutex;
std::map<Key, SearchTables::Pattern> cache;
std::vector<Key> cacheOrder;
constexpr size_t kCacheBytes = size_t{64} << 20;
size_t cacheBytes = 0;

SearchTables::Pattern lookUp(const Key& key) {
  std::lock_guard<std::mutex> lock(cacheMutex);
  const auto it = cache.find(key);
  return it == cache.end() ? nullptr : it->second;
}

SearchTables::Pattern cached(const Key& key) {
  if (SearchTables::Pattern table = lookUp(key)) return table;
  auto table = std::make_shared<const std::vector<uint8_t>>(build(key));
  std::lock_guard<std::mutex> lock(cacheMutex);
  const auto [it, fresh] = cache.emplace(key, table);
  if (!fresh) return it->second;
  cacheOrder.push_back(key);
  cacheBytes += table->size();
  while (cacheBytes > kCacheBytes && cacheOrder.size() > 1) {
    const auto old = cache.find(cacheOrder.front());
    cacheBytes -= old->second->size();
    cache.erase(old);
    cacheOrder.erase(cacheOrder.begin());
  }
  return table;
}

// The keys of the tables `t` has chosen, and where each goes.
template <class Visit>
void forEachChosen(SearchTables& t, Visit visit) {
  for (int g = 0; g < t.groups.count; ++g)
    if (t.groupGivenFlips[g] != 0)
      visit(keyOf(kEdgeFlips, t.groups.cubies[g].data(), t.groups.size[g], t.groupGivenFlips[g]),
            t.edgeFlipDist[g]);
  if (t.cornerCount > 0)
    visit(keyOf(kCornerTwists, t.cornerCubies.data(), t.cornerCount), t.cornerTwistDist);
  if (t.flipTable) visit(keyOf(kAllFlips, t.flipEdgeCubies.data(), t.flipEdgeCount), t.flipDist);
}

}  // namespace

void clearPatternTableCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  cache.clear();
  cacheOrder.clear();
  cacheBytes = 0;
}

void choosePatternTables(const CubiCube& cube, SearchTables& t) {
  for (int g = 0; g < t.groups.count; ++g) {
    t.groupGivenFlips[g] = 0;
    for (int i = 0; i < t.groups.size[g]; ++i)
      if (cube.edges[edgePositionOf(cube.edges, t.groups.cubies[g][i])].o != kUndefinedOri)
        t.groupGivenFlips[g] |= 1u << i;
  }

  // Corners: only when some corner is unknown (the 8-corner table is exact otherwise) and every
  // twist is given, so the twist coordinate says all there is about the orientations.
  const bool allTwists = std::all_of(cube.corners.begin(), cube.corners.end(),
                                     [](const CornerCubie& c) { return c.o < 3; });
  const bool allCorners = std::all_of(cube.corners.begin(), cube.corners.end(),
                                      [](const CornerCubie& c) { return c.c < 8; });
  t.cornerCount = 0;
  if (allTwists && !allCorners)
    for (int p = 0; p < 8 && t.cornerCount < 4; ++p)
      if (cube.corners[p].c < 8) t.cornerCubies[t.cornerCount++] = cube.corners[p].c;
  std::sort(t.cornerCubies.begin(), t.cornerCubies.begin() + t.cornerCount);

  // Edges: when every flip is given, a few known edges with all of them. The flip of BR follows
  // from the others on any cube that can be solved; on one that cannot, its entry is some
  // solvable one's, which still bounds nothing too high.
  t.flipEdgeCount = 0;
  t.flipTable = flipKnownSetOf(cube.edges) == 4095;
  if (t.flipTable)
    for (int p = 0; p < 12 && t.flipEdgeCount < 3; ++p)
      if (cube.edges[p].e < 12) t.flipEdgeCubies[t.flipEdgeCount++] = cube.edges[p].e;
  std::sort(t.flipEdgeCubies.begin(), t.flipEdgeCubies.begin() + t.flipEdgeCount);
}

uint64_t patternEntriesToBuild(SearchTables& t) {
  uint64_t entries = 0;
  forEachChosen(t, [&](const Key& key, SearchTables::Pattern& slot) {
    if (!slot && !lookUp(key)) entries += entriesOf(key);
  });
  return entries;
}

void attachPatternTables(SearchTables& t) {
  forEachChosen(t, [&](const Key& key, SearchTables::Pattern& slot) {
    if (!slot) slot = cached(key);
  });
}

}  // namespace qd
