// The two-phase mode of the IDA search: phase 1 enumerates sequences that reach the subgroup
// <U, D, R2, F2, L2, B2>; at each such sequence phase 2 looks for the shortest way home inside
// the subgroup within the length still allowed.
#include <algorithm>
#include <mutex>

#include "cube/Symmetries.h"
#include "search/Search.h"
#include "search/SearchCore.h"
#include "tables/CoordCube.h"
#include "tables/StandardTables.h"

namespace qd {

using namespace search_core;

namespace {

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

}  // namespace

// The phase-1 step is bound by memory latency: nearly every child's pruning value is a cache
// miss in a 27 MB table. Computing all children when a level starts and asking for their
// pruning values at once lets the misses overlap; the step then only reads what is kept here.
void IDA::phase1Children(int level) {
  const LevelRecord& r = records_[level];
  const int prev = level > 0 ? records_[level - 1].axis : -1;
  Phase1Child* const child = phase1Child_[level];
  const uint32_t* const row = &flipUDsliceSymMove[static_cast<size_t>(r.flipSliceClass[0]) * 18];
  const uint16_t* const cornRow = cornPermMove[r.cornPerm];
  const uint16_t* const twistRow = twistMove[r.twist[0]];
  const int fss = r.flipSliceSym[0];
  const uint8_t* const conj = moveConj[fss];
  const uint8_t* const table = phase1PF.data();
  // The children of the last phase-1 level end phase 1: unless the moves tried are counted
  // (see movesCounted), their pruning value is not asked for.
  const bool pruningAsked = level < depth_ || movesCounted();
  const uint8_t* const symCol = &symMult[0][fss];  // symMult[s][fss] is symCol[48 * s]
  const auto make = [&](int m) {
    const int tw = twistRow[m];
    const uint32_t x = row[conj[m]];
    const int sym = symCol[48 * (x & 15)];
    const uint32_t index = (x >> 4) * kTwists + twistConj[tw][sym];
    if (pruningAsked) __builtin_prefetch(tritByte(table, kPhase1PFBytes, index));
    child[m] = {index, static_cast<int32_t>(x >> 4), static_cast<uint16_t>(tw),
                static_cast<uint8_t>(sym), cornRow[m]};
  };
  // Face by face, so that the rule between neighbouring moves is asked once per face.
  for (int a = 0; a < 6; ++a) {
    if (!followsLegally(prev, a)) continue;
    make(3 * a);
    make(3 * a + 1);
    make(3 * a + 2);
  }
}

namespace {

// The exact phase-2 distance, as phase2Distance finds it (walking down the table, one move
// at a time, to a position one closer), but with the look-ups of all ten neighbours asked for
// at once so that their cache misses overlap.
[[gnu::always_inline]] inline uint32_t phase2Index(int cp, int ue) {
  const int32_t cc = cornPermClassOf[cp];
  return static_cast<uint32_t>(udEdgePermConj[ue][cc & 15]) * kCornPermClasses + (cc >> 4);
}

// The fewest phase-2 moves that bring home the U/D edges alone (the corners have
// cornPermPhase2Dist).
uint8_t udEdgePermPhase2Dist[kUdEdgePerms];

// The smallest distance from `bound` up whose remainder by 3 is `mod3`: with phase2P's value
// mod3 and a lower bound, the least the exact distance can be.
inline int leastWithMod3(int bound, int mod3) { return bound + (mod3 - bound % 3 + 3) % 3; }

// Returns the distance when it is at most `limit`, else a lower bound on it above `limit`,
// which is all the caller needs to know. The walk stops as soon as what it has walked plus the
// least the rest can be (the corners and the U/D edges each bound it, and phase2P tells its
// remainder by 3) passes `limit`.
int exactPhase2Distance(int cp, int ue, int limit) {
  int count = 0;
  int w = phase2PValue(phase2Index(cp, ue));
  for (;;) {
    const int bound = std::max(cornPermPhase2Dist[cp], udEdgePermPhase2Dist[ue]);
    const int least = count + leastWithMod3(bound, w);
    if (least > limit) return least;
    if (cp == 0 && ue == 0) break;
    int ncp[10], nue[10];
    uint32_t idx[10];
    for (int i = 0; i < 10; ++i) {
      const int m = kPhase2Moves[i];
      ncp[i] = cornPermMove[cp][m];
      nue[i] = udEdgePermMove[ue][m];
      idx[i] = phase2Index(ncp[i], nue[i]);
      __builtin_prefetch(tritByte(phase2P.data(), kPhase2PBytes, idx[i]));
    }
    const int closer = (w + 2) % 3;
    int i = 0;
    while (i < 10 && phase2PValue(idx[i]) != closer) ++i;
    if (i == 10) break;  // only a damaged table gets here
    cp = ncp[i];
    ue = nue[i];
    w = closer;
    ++count;
  }
  return count;
}

void buildUdEdgePermPhase2Dist() {
  std::fill(std::begin(udEdgePermPhase2Dist), std::end(udEdgePermPhase2Dist), uint8_t{255});
  udEdgePermPhase2Dist[0] = 0;
  for (int depth = 0, reached = 1; reached > 0; ++depth) {
    reached = 0;
    for (int ue = 0; ue < kUdEdgePerms; ++ue) {
      if (udEdgePermPhase2Dist[ue] != depth) continue;
      for (const int m : kPhase2Moves) {
        uint8_t& d = udEdgePermPhase2Dist[udEdgePermMove[ue][m]];
        if (d == 255) {
          d = static_cast<uint8_t>(depth + 1);
          ++reached;
        }
      }
    }
  }
}

// cornerLookahead[t - 1][cp]: the fewest phase-2 moves that bring home the corner permutation
// cp after any t further moves: a lower bound on phase 2 after the t phase-1 moves still to come.
// Measured on random cubes at stop lengths 20 and 21: with three or four phase-1 moves to go the
// look-ahead never cut, so it is not asked there, and those rows are not built (every process
// builds this table).
constexpr int kLookaheadUsed = 2;
uint8_t cornerLookahead[kLookaheadUsed][kCornPerms];
std::once_flag lookaheadBuilt;

// The exact number of phase-2 moves that bring home the corner permutation and the four slice
// edges together, by corner-permutation class and slice permutation (conjugated with the
// class's symmetry, as the U/D edges are for phase2P): 66 KB that stay in the cache, and the
// only bound of phase 2 that sees the slice edges.
uint8_t cornSliceDist[kCornPermClasses * 24];

inline int cornSliceIndex(int32_t cc, int slice) {
  return (cc >> 4) * 24 + sliceSortedConj[slice][cc & 15];
}

// Breadth first over the classes. A representative that some symmetries leave unchanged has
// several indices for one position (the slice conjugated by each of them): all get the distance
// at once, since the moves reach only one of them.
void buildCornSliceDist() {
  std::fill(std::begin(cornSliceDist), std::end(cornSliceDist), uint8_t{255});
  const auto reach = [](int32_t cc, int slice, int depth) {
    const int c = cc >> 4;
    if (cornSliceDist[cornSliceIndex(cc, slice)] != 255) return false;
    const int rep = cornPermRep[c], base = sliceSortedConj[slice][cc & 15];
    for (int s = 0; s < 16; ++s) {
      if (cornPermConj[rep][s] != rep) continue;
      uint8_t& d = cornSliceDist[c * 24 + sliceSortedConj[base][s]];
      if (d == 255) d = static_cast<uint8_t>(depth);
    }
    return true;
  };
  reach(cornPermClassOf[0], 0, 0);
  for (int depth = 0, reached = 1; reached > 0; ++depth) {
    reached = 0;
    for (int i = 0; i < kCornPermClasses * 24; ++i) {
      if (cornSliceDist[i] != depth) continue;
      const int cp = cornPermRep[i / 24], slice = i % 24;
      for (const int m : kPhase2Moves)
        reached +=
            reach(cornPermClassOf[cornPermMove[cp][m]], sliceSortedMove[slice][m], depth + 1);
    }
  }
}

void buildCornerLookahead() {
  const uint8_t* prev = cornPermPhase2Dist;
  for (int t = 0; t < kLookaheadUsed; ++t) {
    for (int cp = 0; cp < kCornPerms; ++cp) {
      int best = 255;
      for (int m = 0; m < 18; ++m) best = std::min<int>(best, prev[cornPermMove[cp][m]]);
      cornerLookahead[t][cp] = static_cast<uint8_t>(best);
    }
    prev = cornerLookahead[t];
  }
}
}  // namespace

int IDA::boundBeyond(const LevelRecord& r, LevelRecord& n, int m, int left) {
  // The corners with all moves, including their twist; then the phase 2 that the corner
  // permutation needs after the phase-1 moves still to come. That second bound only ever cuts
  // with one or two phase-1 moves to go, so it is asked only there. Only about one child in
  // fourteen gets here (the others fail phase 1), so its table is read here and not fetched
  // ahead for every child.
  const Phase1Child& c = phase1Child_[&r - records_][m];
  const int cp = c.cornPerm;
  const int32_t cc = cornPermClassOf[cp];
  const uint32_t cornerIndex =
      static_cast<uint32_t>(twistConj[c.twist][cc & 15]) * kCornPermClasses + (cc >> 4);
  const int dc = distFromMod3[r.cornerDist][fullCornerFValue(cornerIndex)];
  if (dc > left) return dc;
  const int togo = depth_ - (&n - records_) + 1;
  // This bound cuts the child only. The other powers of its face reach other corner
  // permutations, whose look-ahead can be smaller (for about a third of all permutations and
  // moves it is), so it says nothing about them. Where the moves are counted, the triple
  // search's recorded order of results rests on the moves this bound has always skipped with
  // it, so there it still skips them.
  if (togo <= kLookaheadUsed && cornerLookahead[togo - 1][cp] > maxLength_ - depth_ - 1)
    return movesCounted() ? left + 2 : left + 1;  // left + 2: the caller skips the face too
  n.cornPerm = static_cast<uint16_t>(cp);
  n.cornerDist = static_cast<int8_t>(dc);
  return dc;
}

SearchResult IDA::RunTwoPhase() {
  if (centerTwistMode_) return RunTwoPhaseCenter();
  maxLength_ = std::min(maxLength_, kMaxLength);
  // Sequences only grow longer, so once the current length is beyond the limit nothing is left.
  if (depth_ + 1 > maxLength_) return finish(SearchResult::exhausted());
  LevelRecord* const rec = records_;
  // The children kept for the levels of the current path (a continuation has none yet).
  for (int level = 0; level <= depth_; ++level) phase1Children(level);
  int k = depth_;  // the last phase-1 move: a call after a solution goes on with the next one
  budgetSpent_ = false;
  uint64_t spent = 0;
  const bool byIndex = !movesCounted();
  for (;;) {
    // On the last phase-1 level, between two of its moves, a new call picks up exactly here.
    if (k == depth_ && spent >= nodeBudget_) {
      budgetSpent_ = true;
      return finish(SearchResult::paused());
    }
    LevelRecord& r = rec[k];
    if (!nextPhase1Move(r, k > 0 ? rec[k - 1].axis : -1)) {
      if (k > 0) {
        --k;
        dirtyLevel_ = std::min(dirtyLevel_, k);
        continue;
      }
      // Every sequence of this length is done.
      nodes_ = 0;
      if (maxLength_ - 1 <= depth_) return finish(SearchResult::exhausted());
      // Level 0 stays exhausted, so the next call comes straight back here and goes on.
      if (depth_ + 1 >= phase1Limit_) return finish(SearchResult::paused());
      ++depth_;
      startLevel(r);
      continue;
    }

    // Phase-1 step, orientation 0.
    const int m = moveOf(r);
    LevelRecord& n = rec[k + 1];
    const int togo = depth_ - k;
    const Phase1Child& c = phase1Child_[k][m];
    // On the last level only "in the subgroup or not" matters, and that is index 0.
    const int d =
        togo == 0 && byIndex ? c.index != 0 : distFromMod3[r.phase1Dist[0]][phase1PFValue(c.index)];
    n.twist[0] = c.twist;
    n.flipSliceSym[0] = c.flipSliceSym;
    n.flipSliceClass[0] = c.flipSliceClass;
    n.phase1Dist[0] = static_cast<int8_t>(d);
    ++nodes_;
    ++spent;

    if (d > togo + 1) {
      r.power = 3;  // no other power of this face can do better
      continue;
    }
    if (d > togo) continue;
    if (togo > 0) {
      // A phase-1 sequence never passes through the subgroup before its last move.
      if (d == 0) continue;
      // The rows that the children of this position start from, asked for now so that their
      // misses overlap with that of the corner bound.
      const uint32_t* row = &flipUDsliceSymMove[static_cast<size_t>(c.flipSliceClass) * 18];
      __builtin_prefetch(row);
      __builtin_prefetch(row + 17);
      __builtin_prefetch(cornPermMove[c.cornPerm]);
      __builtin_prefetch(cornPermMove[c.cornPerm] + 17);
      __builtin_prefetch(twistMove[c.twist]);
      __builtin_prefetch(twistMove[c.twist] + 17);
      // Every solution through this position still has to bring the corners home. A subtree
      // that cannot do so within maxLength holds no solution, and no phase-2 call in it has an
      // outcome that reaches beyond it: skipping it changes nothing but the time taken.
      const int left = maxLength_ - k - 1;
      const int bound = boundBeyond(r, n, m, left);
      if (bound > left) {
        if (bound > left + 1) r.power = 3;  // one more turn of this face cannot make up for it
        continue;
      }
      ++k;
      startLevel(rec[k]);
      phase1Children(k);
      continue;
    }
    n.cornPerm = c.cornPerm;

    // The sequence of depth + 1 moves ends in the subgroup.
    if (terminated() || (stopRequest_ && stopRequest_->load(std::memory_order_relaxed)))
      return finish(SearchResult::stopped());
    const Phase2Code code = phase2();
    if (code == Phase2Code::kLevelExhausted) {
      exhaust(r);
      continue;
    }
    if (code == Phase2Code::kNextAxis) {
      r.power = 3;
      continue;
    }
    if (code == Phase2Code::kNextPower) continue;
    // The solved cube: the first solution is U U'.
    if (depth_ == 0 && code == Phase2Code::kSolution && phase2Depth_ == 0 && r.axis == 0 &&
        r.power == 1 && rec[1].axis == 0 && rec[1].power == 3) {
      return finish(SearchResult::solution(2));
    }
    if (code == Phase2Code::kSolution) {
      // The phase boundary obeys the same rule as any two neighbouring moves.
      const int first2 = rec[depth_ + 1].axis;
      if (!followsLegally(r.axis, first2)) continue;
    }
    // Phase 1 alone solving the cube counts as a phase 2 of no moves ending at index -1.
    const int last2 = code == Phase2Code::kSolution ? phase2Depth_ : -1;
    return finish(SearchResult::solution(depth_ + last2 + 2));
  }
}

IDA::Phase2Code IDA::phase2() {
  LevelRecord* const rec = records_;
  const int p = depth_ + 1;
  const int avail = maxLength_ - p;

  // The corner permutation (kept up to date by phase 1) bounds phase 2 from below and costs
  // one small look-up.
  const int lb = cornPermPhase2Dist[rec[p].cornPerm];
  if (lb > avail) return beyondReach(lb, avail);

  updateSliceSorted();

  LevelRecord& start = rec[p];
  // The corners and the slice edges together: a second small look-up.
  //
  // How much of the level a failure skips (beyondReach) rests on the siblings of the last
  // phase-1 move: each is one phase-2 move (another power of the face) or two from this
  // position, so any lower bound on this phase 2 bounds theirs, less one or two, and the
  // siblings skipped hold no solution whichever bound is used. The solutions found are the
  // same; only the moves tried differ. Where they are counted (movesCounted), the code rests
  // on the distance without the slice edges, as it always has.
  const bool counted = movesCounted();
  const int lbSlice =
      cornSliceDist[cornSliceIndex(cornPermClassOf[start.cornPerm], start.sliceSorted[0])];
  if (!counted && lbSlice > avail) return beyondReach(lbSlice, avail);
  // Inside the subgroup the slices of the other two orientations fix the U/D edges.
  start.udEdgePerm = udEdgePermFromSlices[start.sliceSorted[1]][start.sliceSorted[2] % 24];
  if (start.udEdgePerm == 0 && start.sliceSorted[0] == 0 && start.cornPerm == 0) {
    return Phase2Code::kSolvedCube;
  }

  // Counted, beyond avail + 2 every distance has the same outcome; else any bound above avail
  // will do.
  const int d0 = exactPhase2Distance(start.cornPerm, start.udEdgePerm, counted ? avail + 2 : avail);
  start.phase2Dist = static_cast<int8_t>(d0);
  if (d0 > avail) return beyondReach(d0, avail);
  if (lbSlice > avail) {
    // Every depth from d0 to avail would fail on the slice edges.
    nodes_ = 0;
    return Phase2Code::kNextPower;
  }

  // d0 is exact, so no phase 2 shorter than d0 moves exists: begin the deepening there.
  phase2Depth_ = std::max(0, d0 - 1);
  for (;;) {
    const int last = p + phase2Depth_;  // level of the last phase-2 move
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
      const int cp = cornPermMove[r.cornPerm][m];
      const int ue = udEdgePermMove[r.udEdgePerm][m];
      const int togo2 = last - j;
      const int32_t cc = cornPermClassOf[cp];
      const int d = distFromMod3[r.phase2Dist][phase2PValue(
          static_cast<uint32_t>(udEdgePermConj[ue][cc & 15]) * kCornPermClasses + (cc >> 4))];
      if (d > togo2 + 1) {
        r.power = 3;
        continue;
      }
      if (d > togo2) continue;
      // phase2P does not see the slice edges; this bound does.
      const int slice = sliceSortedMove[r.sliceSorted[0]][m];
      const int ds = cornSliceDist[cornSliceIndex(cc, slice)];
      if (ds > togo2 + 1) {
        r.power = 3;
        continue;
      }
      if (ds > togo2) continue;
      n.cornPerm = static_cast<uint16_t>(cp);
      n.udEdgePerm = static_cast<uint16_t>(ue);
      n.phase2Dist = static_cast<int8_t>(d);
      n.sliceSorted[0] = static_cast<uint16_t>(slice);
      if (togo2 > 0) {
        ++j;
        startLevel(rec[j]);
        continue;
      }
      // Corners, U/D edges and (the bound is 0) the slice edges are home.
      return Phase2Code::kSolution;
    }
    nodes_ = 0;
    if (maxLength_ - depth_ - 2 <= phase2Depth_) return Phase2Code::kNextPower;
    ++phase2Depth_;
  }
}

void search_core::prepareTwoPhase() {
  std::call_once(lookaheadBuilt, [] {
    buildCornerLookahead();
    buildCornSliceDist();
    buildUdEdgePermPhase2Dist();
  });
}

int search_core::phase2CornerSliceDistance(int cornPerm, int slice) {
  return cornSliceDist[cornSliceIndex(cornPermClassOf[cornPerm], slice)];
}

}  // namespace qd
