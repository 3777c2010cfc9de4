// The optimal mode of the IDA search: one IDA* over whole solutions, pruned with the phase-1
// table in three orientations at once and with the corners' exact distance.
#include "cube/Symmetries.h"
#include "platform/MainLoop.h"
#include "search/ProgressPayload.h"
#include "search/Search.h"
#include "search/SearchCore.h"
#include "tables/CoordCube.h"
#include "tables/StandardTables.h"

namespace qd {

using namespace search_core;

void IDA::optimalChildren(int level) {
  const LevelRecord& r = records_[level];
  const int prev = level > 0 ? records_[level - 1].axis : -1;
  __builtin_prefetch(cornPermMove[r.cornPerm]);
  const uint32_t* row[3];
  for (int o = 0; o < 3; ++o)
    row[o] = &flipUDsliceSymMove[static_cast<size_t>(r.flipSliceClass[o]) * 18];
  for (int m = 0; m < 18; ++m) {
    if (!followsLegally(prev, m / 3)) {
      m += 2;
      continue;
    }
    OptimalChild& c = optimalChild_[level][m];
    int mo = m;
    for (int o = 0; o < 3; ++o) {
      const int fss = r.flipSliceSym[o];
      const int tw = twistMove[r.twist[o]][mo];
      const uint32_t x = row[o][moveConj[fss][mo]];
      const int sym = symMult[x & 15][fss];
      const uint32_t index = (x >> 4) * kTwists + twistConj[tw][sym];
      __builtin_prefetch(tritByte(phase1PF.data(), kPhase1PFBytes, index));
      c.index[o] = index;
      c.flipSliceClass[o] = static_cast<int32_t>(x >> 4);
      c.twist[o] = static_cast<uint16_t>(tw);
      c.flipSliceSym[o] = static_cast<uint8_t>(sym);
      mo = moveConj[kUrf3][mo];
    }
  }
}

bool IDA::coveredBySymmetry(int level) const {
  for (int s = 1; s < 48; ++s) {
    if (!((symmetryMask_ >> s) & 1)) continue;
    for (int j = 0; j <= level; ++j) {
      const int a = moveOf(records_[j]);
      const int b = moveConj[s][a];
      if (a == b) continue;
      if (a > b) return true;
      break;  // smaller than its image under s: s does not cover it
    }
  }
  return false;
}

bool IDA::optimalLeafSolved() {
  updateSliceSorted();
  // The phase-1 distances are 0 in all three orientations here: every piece is oriented and
  // each slice holds its own edges. The corners (kept up to date at every node for their
  // bound) and the order of the slice edges remain.
  const LevelRecord& n = records_[depth_ + 1];
  return n.cornPerm == 0 && n.sliceSorted[0] == 0 && n.sliceSorted[1] == 0 && n.sliceSorted[2] == 0;
}

SearchResult IDA::RunOptimal(int limit) {
  if (centerTwistMode_) return RunOptimalCenter(limit);
  if (useBigTables_) return RunOptimalBig(limit);
  LevelRecord* const rec = records_;
  maxLength_ = std::min(limit, kMaxLength);
  const intptr_t self = reinterpret_cast<intptr_t>(this);
  if (depth_ == 0 && rec[0].power == 0 && rec[0].phase1Dist[0] == 0 && rec[0].phase1Dist[1] == 0 &&
      rec[0].phase1Dist[2] == 0 && rec[0].cornPerm == 0 && rec[0].sliceSorted[0] == 0 &&
      rec[0].sliceSorted[1] == 0 && rec[0].sliceSorted[2] == 0) {
    // No sequence of moves in the enumeration is the empty one.
    return finish(SearchResult::solution(0));
  }
  if (!split_.active)
    loop_.postMessage(MsgOptimalProgress, self,
                      OptimalProgressPayload::searching(depth_ + 1).encode());
  // The standard variant: phase1PF in three orientations. The big-table and centre-twist
  // variants differ only in the coordinates kept per child and the table they read.
  for (int j = 0; j <= depth_; ++j) optimalChildren(j);

  int k = depth_;  // the move of this level is advanced first: a continuation goes on after it
  for (;;) {
    LevelRecord& r = rec[k];
    if (!nextPhase1Move(r, k > 0 ? rec[k - 1].axis : -1)) {
      if (k > split_.floor) {
        --k;
        dirtyLevel_ = std::min(dirtyLevel_, k);
        continue;
      }
      // Every sequence of depth + 1 moves is done (of this share of them, in a split search).
      if (split_.active) return SearchResult::paused();
      if (depth_ >= maxLength_ - 1) return SearchResult::exhausted();  // result_ unchanged
      ++depth_;
      rec[depth_].nodesAtDepth = nodes_;
      loop_.postMessage(MsgOptimalProgress, self,
                        OptimalProgressPayload::searching(depth_ + 1).encode());
      startLevel(r);
      continue;
    }

    const int m = moveOf(r);
    const int togo = depth_ - k;
    const OptimalChild& c = optimalChild_[k][m];
    ++nodes_;
    const int d0 = distFromMod3[r.phase1Dist[0]][phase1PFValue(c.index[0])];
    const int d1 = distFromMod3[r.phase1Dist[1]][phase1PFValue(c.index[1])];
    const int d2 = distFromMod3[r.phase1Dist[2]][phase1PFValue(c.index[2])];
    // After a stop request nothing is pruned, so the search reaches a leaf at once.
    const bool stopping = stopRequested();
    if (!stopping) {
      if (d0 > togo + 1 || d1 > togo + 1 || d2 > togo + 1) {
        r.power = 3;  // the other powers of this face are at most one move closer
        continue;
      }
      if (d0 > togo || d1 > togo || d2 > togo) continue;
      // Three equal bounds: a sequence of d moves would have to reach all three subgroups with
      // its last move, which no single face turn does, so it needs d + 1.
      if (togo > 0 && d0 == togo && d1 == togo && d2 == togo) continue;
    }
    // The corners alone, turned by all moves: a bound the phase-1 table knows nothing of, and
    // often the larger one near the leaves. Pruning with it only drops subtrees that hold no
    // solution, so the enumeration order (and the first solution) stays the same.
    const int cp = cornPermMove[r.cornPerm][m];
    const int32_t cc = cornPermClassOf[cp];
    const int dc = distFromMod3[r.cornerDist][fullCornerFValue(
        static_cast<uint32_t>(twistConj[c.twist[0]][cc & 15]) * kCornPermClasses + (cc >> 4))];
    if (!stopping) {
      if (dc > togo + 1) {
        r.power = 3;
        continue;
      }
      if (dc > togo) continue;
    }
    LevelRecord& n = rec[k + 1];
    n.cornPerm = static_cast<uint16_t>(cp);
    n.cornerDist = static_cast<int8_t>(dc);
    for (int o = 0; o < 3; ++o) {
      n.twist[o] = c.twist[o];
      n.flipSliceSym[o] = c.flipSliceSym[o];
      n.flipSliceClass[o] = c.flipSliceClass[o];
    }
    n.phase1Dist[0] = static_cast<int8_t>(d0);
    n.phase1Dist[1] = static_cast<int8_t>(d1);
    n.phase1Dist[2] = static_cast<int8_t>(d2);

    // A symmetric start cube: of the sequences that are images of each other under its
    // symmetries only the one whose first moves are smallest is searched.
    if (k < 3 && symmetryMask_ != 1 && coveredBySymmetry(k)) {
      r.power = 3;
      continue;
    }
    if (togo > 0) {
      if (k + 1 == split_.splitAt) {
        handOut(k + 1);
        continue;
      }
      ++k;
      startLevel(rec[k]);
      optimalChildren(k);
      continue;
    }
    // A leaf. The one where a stop request ends the search is tested too, so that the
    // continuation, which goes on after it, cannot miss a solution there.
    const bool solved = d0 == 0 && d1 == 0 && d2 == 0 && optimalLeafSolved();
    if (solved) {
      rec[depth_ + 1].nodesAtDepth = nodes_;
      if (!split_.active)
        loop_.postMessage(MsgOptimalProgress, self,
                          OptimalProgressPayload::solved(depth_ + 1).encode());
      return finish(SearchResult::solution(depth_ + 1));
    }
    if (stopping) {
      return finish(SearchResult::stopped());
    }
  }
}

}  // namespace qd
