// Pattern databases of the incomplete-cube search, built for each search over exactly what its
// cube defines. The start-up tables bound positions and orientations apart (an edge group's
// positions, the corner twists, the flips only at the leaves); these tables bound them together:
// an edge group with the flips of its pieces, the known corners with every corner's twist, a
// few known edges with every edge's flip. Each is a breadth-first search back from the goal
// over the move tables, a few million bytes at most, so it takes milliseconds. They only prune:
// every value is the exact distance of a relaxed goal, never more than the true distance.
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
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
  patternSearch(dist, kCornerGroupSize[k] * kTwists, {goal * kTwists}, [&](uint32_t i, auto visit) {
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

// Breadth-first from the solved cube over (corners, edge groups 1 and 2, flips), to `radius`.
std::shared_ptr<const SearchTables::Perimeter> perimeterFor(const SearchTables& t, int radius) {
  using Perimeter = SearchTables::Perimeter;
  auto ball = std::make_shared<Perimeter>();
  ball->radius = radius;
  // Within five moves of solved lie about 620,000 states; a table at most half full.
  const int bits = radius >= 5 ? 21 : 18;
  const size_t size = size_t{1} << bits;
  ball->cells.assign(size, {});
  ball->mask = size - 1;
  ball->shift = 64 - bits;
  struct State {
    uint16_t cornPerm, twist, flips;
    uint32_t group1, group2;
  };
  const uint32_t home1 = orderedPosition(t.groups.cubies[0].data(), 5, 12);
  const uint32_t home2 = orderedPosition(t.groups.cubies[1].data(), 5, 12);
  const CubiCube solved;
  std::vector<State> frontier{{solved.getCornPerm(), 0, 0, home1, home2}};
  const auto insert = [&](const State& s, uint8_t d) {
    const uint64_t key = Perimeter::keyOf(s.cornPerm, s.twist, s.group1, s.group2);
    for (size_t i = ball->slotOf(key, s.flips);; i = (i + 1) & ball->mask) {
      Perimeter::Slot& slot = ball->cells[i];
      if (slot.key == key && slot.flips == s.flips) return false;
      if (slot.key == ~uint64_t{0}) {
        slot = {key, s.flips, d};
        return true;
      }
    }
  };
  insert(frontier[0], 0);
  std::vector<State> next;
  for (int d = 1; d <= radius; ++d) {
    next.clear();
    for (const State& s : frontier)
      for (int m = 0; m < 18; ++m) {
        const State n{cornPermMove[s.cornPerm][m], twistMove[s.twist][m],
                      flipSetMove[s.flips * 18u + m], edgeGroupPos5Move[s.group1 * 18u + m],
                      edgeGroupPos5Move[s.group2 * 18u + m]};
        if (insert(n, static_cast<uint8_t>(d))) next.push_back(n);
      }
    frontier.swap(next);
  }
  return ball;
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

constexpr int kPerimeterRadius = 5;
constexpr uint64_t kPerimeterWork = 11000000;  // about 18 looks per state within five moves

std::mutex perimeterMutex;
std::map<std::pair<std::array<uint8_t, 5>, std::array<uint8_t, 5>>,
         std::shared_ptr<const SearchTables::Perimeter>>
    perimeters;

auto perimeterKey(const SearchTables& t) {
  std::array<uint8_t, 5> a{}, b{};
  std::copy(t.groups.cubies[0].begin(), t.groups.cubies[0].begin() + 5, a.begin());
  std::copy(t.groups.cubies[1].begin(), t.groups.cubies[1].begin() + 5, b.begin());
  return std::make_pair(a, b);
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
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.clear();
    cacheOrder.clear();
    cacheBytes = 0;
  }
  std::lock_guard<std::mutex> lock(perimeterMutex);
  perimeters.clear();
}

void choosePatternTables(const CubiCube& cube, SearchTables& t) {
  // A group whose pieces all start at home, unflipped (the first two layers of a last-layer
  // case), gains next to nothing from its flips: its position table bounds it about as well, and
  // the larger table costs more per look than it saves.
  for (int g = 0; g < t.groups.count; ++g) {
    t.groupGivenFlips[g] = 0;
    bool home = true;
    for (int i = 0; i < t.groups.size[g]; ++i) {
      const uint8_t cubie = t.groups.cubies[g][i];
      const EdgeCubie& at = cube.edges[cubie];
      if (at.e != cubie || at.o == 1) home = false;
      if (cube.edges[edgePositionOf(cube.edges, cubie)].o != kUndefinedOri)
        t.groupGivenFlips[g] |= 1u << i;
    }
    if (home) t.groupGivenFlips[g] = 0;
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

  // The whole cube: the last moves can be exact.
  t.perimeterTable = t.groups.count == 3 && t.flipTable &&
                     std::all_of(cube.corners.begin(), cube.corners.end(),
                                 [](const CornerCubie& c) { return c.c < 8 && c.o < 3; }) &&
                     std::all_of(cube.edges.begin(), cube.edges.end(),
                                 [](const EdgeCubie& e) { return e.e < 12; });
}

uint64_t patternEntriesToBuild(SearchTables& t) {
  uint64_t entries = 0;
  forEachChosen(t, [&](const Key& key, SearchTables::Pattern& slot) {
    if (!slot && !lookUp(key)) entries += entriesOf(key);
  });
  if (t.perimeterTable && !t.perimeter) {
    std::lock_guard<std::mutex> lock(perimeterMutex);
    if (perimeters.find(perimeterKey(t)) == perimeters.end()) entries += kPerimeterWork;
  }
  return entries;
}

void attachPatternTables(SearchTables& t, int threads) {
  // The tables are independent of each other: with threads to spare they are built side by side.
  std::vector<std::function<void()>> jobs;
  forEachChosen(t, [&](const Key& key, SearchTables::Pattern& slot) {
    if (!slot) jobs.push_back([key, &slot] { slot = cached(key); });
  });
  if (t.perimeterTable && !t.perimeter) {
    {
      std::lock_guard<std::mutex> lock(perimeterMutex);
      const auto it = perimeters.find(perimeterKey(t));
      if (it != perimeters.end()) t.perimeter = it->second;
    }
    if (!t.perimeter)
      jobs.push_back([&t] {
        auto ball = perimeterFor(t, kPerimeterRadius);
        std::lock_guard<std::mutex> lock(perimeterMutex);
        // One per set of edge groups: the whole-cube cases of one set share it.
        if (perimeters.size() >= 4) perimeters.clear();
        perimeters.emplace(perimeterKey(t), ball);
        t.perimeter = std::move(ball);
      });
  }
  if (jobs.empty()) return;
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) jobs[i]();
  };
  std::vector<std::thread> pool;
  const size_t helpers = std::min(jobs.size(), static_cast<size_t>(std::max(threads, 1))) - 1;
  for (size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (std::thread& th : pool) th.join();
}

}  // namespace qd
