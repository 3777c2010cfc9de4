// The IDA search for cubes whose centre twists count. The enumeration is that of the two-phase
// and optimal modes; what differs is the pruning (phase1CntPF, which also brings the R, F, L
// and B centre twists to even values, and the exact distance of the slice edges and the
// centres) and the end tests, where the centres must be home as well.
//
// Inside the subgroup <U, D, R2, F2, L2, B2> a half turn of R, F, L or B swaps two slice edges
// and turns its centre by half a turn, so the parity of the slice edges' order and whether the
// R, F, L and B twists add up to a multiple of 4 change together: a phase-1 end where they
// disagree has no phase 2.
#include <algorithm>
#include <mutex>

#include "cube/Symmetries.h"
#include "search/OptimalLoop.h"
#include "search/Search.h"
#include "search/SearchCore.h"
#include "tables/CenterTables.h"
#include "tables/CoordCube.h"
#include "tables/StandardTables.h"

namespace qd {

using namespace search_core;

namespace {

// Phase 2 of a centre-twisted cube is given at most this many moves.
constexpr int kMaxCenterPhase2 = 12;

// The exact number of phase-2 moves that bring home the order of the slice edges (sliceSorted
// below 24, the edges in their slice) and all six centre twists together, at index
// 4096 * slice + centerTwist; 255 where no phase-2 sequence does. 96 KB.
uint8_t centerPhase2Dist[24 * kCenterTwists];
std::once_flag centerPhase2Built;

void buildCenterPhase2Dist() {
  std::fill(std::begin(centerPhase2Dist), std::end(centerPhase2Dist), uint8_t{255});
  centerPhase2Dist[0] = 0;
  for (int depth = 0, reached = 1; reached > 0; ++depth) {
    reached = 0;
    for (int i = 0; i < 24 * kCenterTwists; ++i) {
      if (centerPhase2Dist[i] != depth) continue;
      for (const int m : kPhase2Moves) {
        const int j = sliceSortedMove[i / kCenterTwists][m] * kCenterTwists +
                      centerTwistMove[i % kCenterTwists][m];
        if (centerPhase2Dist[j] == 255) {
          centerPhase2Dist[j] = static_cast<uint8_t>(depth + 1);
          ++reached;
        }
      }
    }
  }
}

inline int centerPhase2Distance(int slice, int centerTwist) {
  return centerPhase2Dist[slice * kCenterTwists + centerTwist];
}

// Phase 2 turns U and D with every power, R, F, L and B only by half turns.
inline bool nextPhase2Move(LevelRecord& r, int prev) {
  const bool quarterTurns = r.axis == 0 || r.axis == 3;
  if ((r.power == 1 || r.power == 2) && quarterTurns) {
    ++r.power;
    return true;
  }
  for (int a = r.power == 0 ? r.axis : r.axis + 1; a < 6; ++a) {
    if (followsLegally(prev, a)) {
      r.axis = static_cast<uint8_t>(a);
      r.power = (a == 0 || a == 3) ? 1 : 2;
      return true;
    }
  }
  exhaust(r);
  return false;
}

// The phase-1 coordinates of orientation o after move mo, with the index of their value in
// phase1CntPF.
struct CntStep {
  uint32_t index;
  int32_t flipSliceClass;
  uint16_t twist;
  uint16_t centerParity;
  uint8_t flipSliceSym;
};

inline CntStep cntStep(const LevelRecord& r, int o, int mo) {
  const int fss = r.flipSliceSym[o];
  const int tw = twistMove[r.twist[o]][mo];
  const uint32_t x = flipUDsliceSymMoveAt(r.flipSliceClass[o], moveConj[fss][mo]);
  const int sym = symMult[x & 15][fss];
  const int par = centerParityMove[r.centerParity[o]][mo];
  return {phase1CntIndex(x >> 4, centerParityConj[par][sym], twistConj[tw][sym]),
          static_cast<int32_t>(x >> 4), static_cast<uint16_t>(tw), static_cast<uint16_t>(par),
          static_cast<uint8_t>(sym)};
}

inline void store(LevelRecord& n, int o, const CntStep& s, int dist) {
  n.flipSliceClass[o] = s.flipSliceClass;
  n.flipSliceSym[o] = s.flipSliceSym;
  n.twist[o] = s.twist;
  n.centerParity[o] = s.centerParity;
  n.phase1Dist[o] = static_cast<int8_t>(dist);
}

}  // namespace

SearchResult IDA::RunTwoPhaseCenter() {
  std::call_once(centerPhase2Built, buildCenterPhase2Dist);
  maxLength_ = std::min(maxLength_, kMaxLength);
  if (depth_ + 1 > maxLength_) return finish(SearchResult::exhausted());
  LevelRecord* const rec = records_;
  int k = depth_;  // the last phase-1 move: a call after a solution goes on with the next one
  for (;;) {
    LevelRecord& r = rec[k];
    if (!nextPhase1Move(r, k > 0 ? rec[k - 1].axis : -1)) {
      if (k > 0) {
        --k;
        dirtyLevel_ = std::min(dirtyLevel_, k);
        continue;
      }
      nodes_ = 0;
      if (maxLength_ - 1 <= depth_) return finish(SearchResult::exhausted());
      if (depth_ + 1 >= phase1Limit_) return finish(SearchResult::paused());
      ++depth_;
      startLevel(r);
      continue;
    }

    const int m = moveOf(r);
    LevelRecord& n = rec[k + 1];
    const int togo = depth_ - k;
    const CntStep step = cntStep(r, 0, m);
    const int d = distFromMod3[r.phase1Dist[0]][phase1CntPFValue(step.index)];
    store(n, 0, step, d);
    ++nodes_;

    if (d > togo + 1) {
      r.power = 3;
      continue;
    }
    if (d > togo) continue;
    if (togo > 0) {
      if (d == 0) continue;  // phase 1 never passes through its goal before its last move
      const int left = maxLength_ - k - 1;
      // The corner bound with all moves. The standard path reads it from the children it keeps
      // per level; this path keeps none, so it is looked up here.
      const int cp = cornPermMove[r.cornPerm][m];
      const int32_t cc = cornPermClassOf[cp];
      const int bound = distFromMod3[r.cornerDist][fullCornerFValue(
          static_cast<uint32_t>(twistConj[n.twist[0]][cc & 15]) * kCornPermClasses + (cc >> 4))];
      n.cornPerm = static_cast<uint16_t>(cp);
      n.cornerDist = static_cast<int8_t>(bound);
      if (bound > left) {
        if (bound > left + 1) r.power = 3;
        continue;
      }
      ++k;
      startLevel(rec[k]);
      continue;
    }
    n.cornPerm = cornPermMove[r.cornPerm][m];

    if (terminated() || (stopRequest_ && stopRequest_->load(std::memory_order_relaxed)))
      return finish(SearchResult::stopped());
    const Phase2Code code = phase2Center();
    if (code == Phase2Code::kLevelExhausted) {
      exhaust(r);
      continue;
    }
    if (code == Phase2Code::kNextAxis) {
      r.power = 3;
      continue;
    }
    if (code == Phase2Code::kNextPower) continue;
    if (depth_ == 0 && code == Phase2Code::kSolution && phase2Depth_ == 0 && r.axis == 0 &&
        r.power == 1 && rec[1].axis == 0 && rec[1].power == 3) {
      return finish(SearchResult::solution(2));
    }
    if (code == Phase2Code::kSolution && !followsLegally(r.axis, rec[depth_ + 1].axis)) continue;
    const int last2 = code == Phase2Code::kSolution ? phase2Depth_ : -1;
    return finish(SearchResult::solution(depth_ + last2 + 2));
  }
}

IDA::Phase2Code IDA::phase2Center() {
  LevelRecord* const rec = records_;
  const int p = depth_ + 1;
  const int avail = maxLength_ - p;
  LevelRecord& start = rec[p];

  const int lb = cornPermPhase2Dist[start.cornPerm];
  if (lb > avail) return beyondReach(lb, avail);

  // The centre twists are kept lazily like the slice coordinates, over the same levels.
  for (int j = dirtyLevel_; j <= depth_; ++j)
    rec[j + 1].centerTwist[0] = centerTwistMove[rec[j].centerTwist[0]][moveOf(rec[j])];
  updateSliceSorted();

  if (slicePermParity[start.sliceSorted[0]] != centerTwistParity[start.centerTwist[0]])
    return Phase2Code::kNextPower;
  // The slice edges and centres alone: no phase 2 shorter than this exists (255: none at all).
  // Another last phase-1 move gives another position, so nothing beyond this one is ruled out.
  const int dc = centerPhase2Distance(start.sliceSorted[0], start.centerTwist[0]);
  if (dc > avail || dc > kMaxCenterPhase2) return Phase2Code::kNextPower;

  start.udEdgePerm = udEdgePermFromSlices[start.sliceSorted[1]][start.sliceSorted[2] % 24];
  if (start.udEdgePerm == 0 && start.sliceSorted[0] == 0 && start.cornPerm == 0 &&
      start.centerTwist[0] == 0)
    return Phase2Code::kSolvedCube;

  // The corners and the slice edges together, another small table (SearchTwoPhase.cpp).
  const int dcs = phase2CornerSliceDistance(start.cornPerm, start.sliceSorted[0]);
  if (dcs > avail || dcs > kMaxCenterPhase2) return Phase2Code::kNextPower;
  const int d0 = phase2Distance(start.cornPerm, start.udEdgePerm);
  start.phase2Dist = static_cast<int8_t>(d0);
  if (d0 > avail) return beyondReach(d0, avail);
  if (d0 > kMaxCenterPhase2) return Phase2Code::kNextPower;

  phase2Depth_ = std::max(0, std::max({d0, dc, dcs}) - 1);
  for (;;) {
    const int last = p + phase2Depth_;
    int j = p;
    startLevel(rec[p]);
    for (;;) {
      LevelRecord& r = rec[j];
      if (!nextPhase2Move(r, j > p ? rec[j - 1].axis : -1)) {
        if (j == p) break;
        --j;
        continue;
      }
      const int m = moveOf(r);
      LevelRecord& n = rec[j + 1];
      const int togo2 = last - j;
      const int cp = cornPermMove[r.cornPerm][m];
      const int ue = udEdgePermMove[r.udEdgePerm][m];
      const int32_t cc = cornPermClassOf[cp];
      const int d = distFromMod3[r.phase2Dist][phase2PValue(
          static_cast<uint32_t>(udEdgePermConj[ue][cc & 15]) * kCornPermClasses + (cc >> 4))];
      if (d > togo2 + 1) {
        r.power = 3;
        continue;
      }
      if (d > togo2) continue;
      const int slice = sliceSortedMove[r.sliceSorted[0]][m];
      const int twists = centerTwistMove[r.centerTwist[0]][m];
      const int ds =
          std::max(centerPhase2Distance(slice, twists), phase2CornerSliceDistance(cp, slice));
      if (ds > togo2 + 1) {
        r.power = 3;
        continue;
      }
      if (ds > togo2) continue;
      n.cornPerm = static_cast<uint16_t>(cp);
      n.udEdgePerm = static_cast<uint16_t>(ue);
      n.phase2Dist = static_cast<int8_t>(d);
      n.sliceSorted[0] = static_cast<uint16_t>(slice);
      n.centerTwist[0] = static_cast<uint16_t>(twists);
      if (togo2 > 0) {
        ++j;
        startLevel(rec[j]);
        continue;
      }
      // Both distances are 0: corners, edges and centres are home.
      return Phase2Code::kSolution;
    }
    nodes_ = 0;
    if (phase2Depth_ + 1 >= kMaxCenterPhase2) return Phase2Code::kNextPower;
    if (maxLength_ - depth_ - 2 <= phase2Depth_) return Phase2Code::kNextPower;
    ++phase2Depth_;
  }
}

// phase1CntPF in three orientations, sliceCenterTwistDist in three and the corners' bound,
// all computed before any is tested; the centres must be home at the leaf too.
struct IDA::CenterPrune {
  // The slice and centre coordinates are kept at every node, for their bound.
  static constexpr bool kLazySlices = false;

  static bool solvedAtStart(const LevelRecord& r) {
    return r.phase1Dist[0] == 0 && r.phase1Dist[1] == 0 && r.phase1Dist[2] == 0 &&
           r.cornPerm == 0 && r.sliceSorted[0] == 0 && r.sliceSorted[1] == 0 &&
           r.sliceSorted[2] == 0 && r.centerTwist[0] == 0;
  }

  static void children(IDA&, int) {}

  [[gnu::always_inline]] static Cut step(IDA&, const LevelRecord& r, LevelRecord& n, int, int m,
                                         int togo, bool stopping) {
    int mo[3];
    mo[0] = m;
    mo[1] = moveConj[kUrf3][mo[0]];
    mo[2] = moveConj[kUrf3][mo[1]];
    CntStep step[3];
    int d[3], ds[3], slice[3], twists[3];
    for (int o = 0; o < 3; ++o) {
      step[o] = cntStep(r, o, mo[o]);
      d[o] = distFromMod3[r.phase1Dist[o]][phase1CntPFValue(step[o].index)];
      slice[o] = sliceSortedMove[r.sliceSorted[o]][mo[o]];
      twists[o] = centerTwistMove[r.centerTwist[o]][mo[o]];
      ds[o] = sliceCenterTwistDistance(slice[o], twists[o]);
    }
    const int cp = cornPermMove[r.cornPerm][m];
    const int32_t cc = cornPermClassOf[cp];
    const int dc = distFromMod3[r.cornerDist][fullCornerFValue(
        static_cast<uint32_t>(twistConj[step[0].twist][cc & 15]) * kCornPermClasses + (cc >> 4))];
    if (!stopping) {
      // Each bound is an exact distance of something the remaining moves must fix; another
      // power of the same face is one move away and can be at most one closer.
      const int most = std::max({d[0], d[1], d[2], ds[0], ds[1], ds[2], dc});
      if (most > togo + 1) return Cut::kNextFace;
      if (most > togo) return Cut::kNextPower;
      // Three equal phase-1 bounds need one move more: no single face turn reaches all three
      // goals at once.
      if (togo > 0 && d[0] == togo && d[1] == togo && d[2] == togo) return Cut::kNextPower;
    }
    n.cornPerm = static_cast<uint16_t>(cp);
    n.cornerDist = static_cast<int8_t>(dc);
    for (int o = 0; o < 3; ++o) {
      store(n, o, step[o], d[o]);
      n.sliceSorted[o] = static_cast<uint16_t>(slice[o]);
      n.centerTwist[o] = static_cast<uint16_t>(twists[o]);
    }
    return Cut::kDescend;
  }

  static bool leafSolved(IDA&, const LevelRecord& n) { return solvedAtStart(n); }
};

SearchResult IDA::RunOptimalCenter(int limit) { return runOptimal<CenterPrune>(limit); }

}  // namespace qd
