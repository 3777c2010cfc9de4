// The bigPF variant of the optimal mode: the same enumeration and pruning rules as RunOptimal,
// with the huge table of sorted UD slice, flip and twist in place of phase1PF. Its bounds are
// larger, so far fewer nodes are visited.
#include <algorithm>

#include "cube/Symmetries.h"
#include "platform/MainLoop.h"
#include "search/ProgressPayload.h"
#include "search/Search.h"
#include "search/SearchCore.h"
#include "tables/CoordCube.h"
#include "tables/HugeTables.h"
#include "tables/StandardTables.h"

namespace qd {

using namespace search_core;

// Where the bigPF value k lives (see bigPFValueIn).
static const uint8_t* bigPFByte(uint32_t k) {
  return k >= kBigPFLowEntries ? bigPF.data() + (k - kBigPFLowEntries) : bigPF.data() + (k >> 2);
}

void IDA::bigChildren(int level) {
  const LevelRecord& r = records_[level];
  const int prev = level > 0 ? records_[level - 1].axis : -1;
  __builtin_prefetch(cornPermMove[r.cornPerm]);
  for (int m = 0; m < 18; ++m) {
    if (!followsLegally(prev, m / 3)) {
      m += 2;
      continue;
    }
    BigChild& c = bigChild_[level][m];
    int mo = m;
    for (int o = 0; o < 3; ++o) {
      const int ssi = r.sliceSortedSymIdx[o];
      const int tw = twistMove[r.twist[o]][mo];
      const uint32_t x = sliceSortedSymMove[r.sliceSortedClass[o]][moveConj[ssi][mo]];
      const uint32_t sym = symMult[x & 15][ssi];
      const uint32_t cls = x >> 4;
      const uint16_t fl = flipMove[r.flip[o]][mo];
      const uint32_t index = bigIndex(cls, flipConjAt(fl, sym, cls), twistConj[tw][sym]);
      __builtin_prefetch(bigPFByte(index));
      c.index[o] = index;
      c.sliceSortedClass[o] = static_cast<int32_t>(cls);
      c.twist[o] = static_cast<uint16_t>(tw);
      c.flip[o] = fl;
      c.sliceSortedSymIdx[o] = static_cast<uint8_t>(sym);
      mo = moveConj[kUrf3][mo];
    }
  }
}

SearchResult IDA::RunOptimalBig(int limit) {
  LevelRecord* const rec = records_;
  maxLength_ = std::min(limit, kMaxLength);
  const intptr_t self = reinterpret_cast<intptr_t>(this);
  if (depth_ == 0 && rec[0].power == 0 && rec[0].bigDist[0] == 0 && rec[0].bigDist[1] == 0 &&
      rec[0].bigDist[2] == 0 && rec[0].cornPerm == 0 && rec[0].sliceSorted[0] == 0 &&
      rec[0].sliceSorted[1] == 0 && rec[0].sliceSorted[2] == 0) {
    // No sequence of moves in the enumeration is the empty one.
    return finish(SearchResult::solution(0));
  }
  if (!split_.active)
    loop_.postMessage(MsgOptimalProgress, self,
                      OptimalProgressPayload::searching(depth_ + 1).encode());
  for (int j = 0; j <= depth_; ++j) bigChildren(j);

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
    const BigChild& c = bigChild_[k][m];
    ++nodes_;
    const int d0 = distFromMod3[r.bigDist[0]][bigPFValue(c.index[0])];
    const int d1 = distFromMod3[r.bigDist[1]][bigPFValue(c.index[1])];
    const int d2 = distFromMod3[r.bigDist[2]][bigPFValue(c.index[2])];
    // After a stop request nothing is pruned, so the search reaches a leaf at once.
    const bool stopping = stopRequested();
    if (!stopping) {
      if (d0 > togo + 1 || d1 > togo + 1 || d2 > togo + 1) {
        r.power = 3;  // the other powers of this face are at most one move closer
        continue;
      }
      if (d0 > togo || d1 > togo || d2 > togo) continue;
      // Three equal bounds need d + 1, as in the standard variant.
      if (togo > 0 && d0 == togo && d1 == togo && d2 == togo) continue;
    }
    // The corners' own bound, as in the standard variant.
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
      n.flip[o] = c.flip[o];
      n.sliceSortedSymIdx[o] = c.sliceSortedSymIdx[o];
      n.sliceSortedClass[o] = c.sliceSortedClass[o];
    }
    n.bigDist[0] = static_cast<int8_t>(d0);
    n.bigDist[1] = static_cast<int8_t>(d1);
    n.bigDist[2] = static_cast<int8_t>(d2);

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
      bigChildren(k);
      continue;
    }
    // A leaf. The one where a stop request ends the search is tested too, so that the
    // continuation, which goes on after it, cannot miss a solution there.
    // Distance 0 in all three orientations: every piece oriented and every slice edge at home
    // in its slice's order; the corners remain.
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
