#include "search/Search.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "cube/ManeuverText.h"
#include "cube/Symmetries.h"
#include "platform/MainLoop.h"
#include "search/Options.h"
#include "tables/CordCube.h"
#include "tables/StandardTables.h"

namespace qd {

namespace {

constexpr int kUrf3 = 16;  // the symmetry that carries orientation o to o + 1

inline int moveOf(const LevelRecord& r) { return 3 * r.axis + r.power - 1; }

// A move may not turn the face of the move before it, and U, R, F may not follow D, L, B.
// prev = -1: no move before it.
inline bool followsLegally(int prev, int axis) { return axis != prev && axis + 3 != prev; }

// Marks a level exhausted in a way that advancing it again keeps it exhausted, so that a
// continuation of a finished search finds nothing left either.
inline void exhaust(LevelRecord& r) {
  r.axis = 6;
  r.power = 3;
}

// The next phase-1 move of a level in move-number order; false when the level is exhausted.
inline bool nextPhase1Move(LevelRecord& r, int prev) {
  if (r.power == 1 || r.power == 2) {
    ++r.power;
    return true;
  }
  for (int a = r.power == 0 ? r.axis : r.axis + 1; a < 6; ++a) {
    if (followsLegally(prev, a)) {
      r.axis = static_cast<uint8_t>(a);
      r.power = 1;
      return true;
    }
  }
  exhaust(r);
  return false;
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

inline void startLevel(LevelRecord& r) {
  r.axis = 0;
  r.power = 0;
}

// Where the five-per-byte pruning value k of a table lives (see fiveTritValue).
inline const uint8_t* tritByte(const uint8_t* table, uint32_t bytes, uint32_t k) {
  return k >= 4 * bytes ? table + (k - 4 * bytes) : table + (k >> 2);
}

// The phase-1 step is bound by memory latency: nearly every child's pruning value is a cache
// miss in a 27 MB table. Asking for all of them when a level starts lets the misses overlap.
// Always inlined: as a function of its own the compiler finds it free of side effects and drops
// the call.
[[gnu::always_inline]] inline void prefetchPhase1Children(const LevelRecord& r, int prev) {
  const uint32_t* row = &flipUDsliceSymMove[static_cast<size_t>(r.flipSliceClass[0]) * 18];
  const int fss = r.flipSliceSym[0];
  for (int m = 0; m < 18; ++m) {
    if (!followsLegally(prev, m / 3)) continue;
    const int tw = twistMove[r.twist[0]][m];
    const uint32_t x = row[moveConj[fss][m]];
    const int sym = symMult[x & 15][fss];
    __builtin_prefetch(
        tritByte(phase1PF.data(), kPhase1PFBytes, (x >> 4) * kTwists + twistConj[tw][sym]));
  }
}

// The exact phase-2 distance, as phase2Distance finds it (walking down the table, one move
// at a time, to a position one closer), but with the look-ups of all ten neighbours asked for
// at once so that their cache misses overlap.
[[gnu::always_inline]] inline uint32_t phase2Index(int cp, int ue) {
  const int32_t cc = cornPermClassOf[cp];
  return static_cast<uint32_t>(udEdgePermConj[ue][cc & 15]) * kCornPermClasses + (cc >> 4);
}

int exactPhase2Distance(int cp, int ue) {
  int count = 0;
  int w = phase2PValue(phase2Index(cp, ue));
  while (cp != 0 || ue != 0) {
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

// cornerLookahead[t - 1][cp]: the fewest phase-2 moves that bring home the corner permutation
// cp after any t further moves: a lower bound on phase 2 after the t phase-1 moves still to come.
constexpr int kLookahead = 4;
uint8_t cornerLookahead[kLookahead][kCornPerms];
std::once_flag lookaheadBuilt;

void buildCornerLookahead() {
  const uint8_t* prev = cornPermPhase2Dist;
  for (int t = 0; t < kLookahead; ++t) {
    for (int cp = 0; cp < kCornPerms; ++cp) {
      int best = 255;
      for (int m = 0; m < 18; ++m) best = std::min<int>(best, prev[cornPermMove[cp][m]]);
      cornerLookahead[t][cp] = static_cast<uint8_t>(best);
    }
    prev = cornerLookahead[t];
  }
}
}  // namespace

IDA::IDA(const CoordCube& cube, MainLoop& loop) : Thread(loop), loop_(loop) {
  if (cube.centerTwistMode) {
    throw std::invalid_argument("the two-phase search does not handle centre twists yet");
  }
  setLowerPriority(true);
  setFreeOnTerminate(freeThreadsImmediately);
  if (!standardTablesReady()) throw std::logic_error("IDA: the tables are not loaded");
  std::call_once(lookaheadBuilt, buildCornerLookahead);
  LevelRecord& r = records[0];
  for (int o = 0; o < 3; ++o) {
    r.flipSliceClass[o] = cube.flipSliceClass[o];
    r.flipSliceSym[o] = static_cast<uint8_t>(cube.flipSliceSym[o]);
    r.twist[o] = cube.twist[o];
    r.flip[o] = cube.flip[o];
    r.sliceSorted[o] = cube.sliceSorted[o];
    r.sliceSortedClass[o] = cube.sliceSortedClass[o];
    r.sliceSortedSymIdx[o] = cube.sliceSortedSymIdx[o];
    r.centerTwist[o] = cube.centerTwist[o];
    r.centerParity[o] = cube.centerParity[o];
    r.phase1Dist[o] = static_cast<int8_t>(phase1Distance(cube, o));
  }
  r.cornPerm = cube.cornPerm;
  r.cornerDist = static_cast<int8_t>(fullCornerDistance(cube.cornPerm, cube.twist[0]));
  r.cornSlice = cube.cornSlice[0];
  symmetryMask = cube.symmetries;
  centerTwistMode = cube.centerTwistMode != 0;
}

IDA::IDA(const IDA& other) : Thread(other.loop_), loop_(other.loop_) {
  setLowerPriority(true);
  std::copy(std::begin(other.records), std::end(other.records), std::begin(records));
  depth = other.depth;
  phase2Depth = other.phase2Depth;
  centerTwistMode = other.centerTwistMode;
  nodes = other.nodes;
  symmetryMask = other.symmetryMask;
  dirtyLevel = other.dirtyLevel;
  maxLength = other.maxLength;
  result = other.result;
}

IDA::~IDA() { terminateAndWait(); }

void IDA::execute() {
  if (cosetMode) throw std::logic_error("IDA: the coset mode is not available yet");
  if (optimalMode) {
    RunOptimal(kMaxLength);
    return;
  }
  // A solution longer than stopAt + 2 is not worth a pass of its own: keep enumerating.
  do {
    RunTwoPhase();
  } while (stopAt.load(std::memory_order_relaxed) + 2 < result);
}

int IDA::boundBeyond(const LevelRecord& r, LevelRecord& n, int m, int left) {
  // The corners with all moves, including their twist; then the phase 2 that the corner
  // permutation needs after the phase-1 moves still to come.
  const int cp = cornPermMove[r.cornPerm][m];
  const int32_t cc = cornPermClassOf[cp];
  const int dc = distFromMod3[r.cornerDist][fullCornerFValue(
      static_cast<uint32_t>(twistConj[n.twist[0]][cc & 15]) * kCornPermClasses + (cc >> 4))];
  if (dc > left) return dc;
  const int togo = depth - (&n - records) + 1;
  if (togo <= kLookahead && cornerLookahead[togo - 1][cp] > maxLength - depth - 1) return 99;
  n.cornPerm = static_cast<uint16_t>(cp);
  n.cornerDist = static_cast<int8_t>(dc);
  return dc;
}

int IDA::RunTwoPhase() {
  maxLength = std::min(maxLength, kMaxLength);
  // Sequences only grow longer, so once the current length is beyond the limit nothing is left.
  if (depth + 1 > maxLength) {
    result = -1;
    return -1;
  }
  LevelRecord* const rec = records;
  int k = depth;  // the last phase-1 move: a call after a solution goes on with the next one
  for (;;) {
    LevelRecord& r = rec[k];
    if (!nextPhase1Move(r, k > 0 ? rec[k - 1].axis : -1)) {
      if (k > 0) {
        --k;
        dirtyLevel = std::min(dirtyLevel, k);
        continue;
      }
      // Every sequence of this length is done.
      nodes = 0;
      if (maxLength - 1 <= depth) {
        result = -1;
        return -1;
      }
      ++depth;
      startLevel(r);
      continue;
    }

    // Phase-1 step, orientation 0.
    const int m = moveOf(r);
    LevelRecord& n = rec[k + 1];
    const int togo = depth - k;
    const int tw = twistMove[r.twist[0]][m];
    const uint32_t x = flipUDsliceSymMoveAt(r.flipSliceClass[0], moveConj[r.flipSliceSym[0]][m]);
    const int sym = symMult[x & 15][r.flipSliceSym[0]];
    const int32_t cls = static_cast<int32_t>(x >> 4);
    const int d =
        distFromMod3[r.phase1Dist[0]]
                    [phase1PFValue(static_cast<uint32_t>(cls) * kTwists + twistConj[tw][sym])];
    n.twist[0] = static_cast<uint16_t>(tw);
    n.flipSliceSym[0] = static_cast<uint8_t>(sym);
    n.flipSliceClass[0] = cls;
    n.phase1Dist[0] = static_cast<int8_t>(d);
    ++nodes;

    if (d > togo + 1) {
      r.power = 3;  // no other power of this face can do better
      continue;
    }
    if (d > togo) continue;
    if (togo > 0) {
      // A phase-1 sequence never passes through the subgroup before its last move.
      if (d == 0) continue;
      // Every solution through this position still has to bring the corners home. A subtree
      // that cannot do so within maxLength holds no solution, and no phase-2 call in it has an
      // outcome that reaches beyond it: skipping it changes nothing but the time taken.
      const int left = maxLength - k - 1;
      const int bound = boundBeyond(r, n, m, left);
      if (bound > left) {
        if (bound > left + 1) r.power = 3;  // one more turn of this face cannot make up for it
        continue;
      }
      ++k;
      startLevel(rec[k]);
      prefetchPhase1Children(n, r.axis);
      continue;
    }
    n.cornPerm = cornPermMove[r.cornPerm][m];

    // The sequence of depth + 1 moves ends in the subgroup.
    if (terminated()) {
      result = -2;
      return -2;
    }
    phase2();
    const int code = phase2Depth;
    if (code == -4) {
      exhaust(r);
      continue;
    }
    if (code == -3) {
      r.power = 3;
      continue;
    }
    if (code == -2) continue;
    // The solved cube: the first solution is U U'.
    if (depth == 0 && code == 0 && r.axis == 0 && r.power == 1 && rec[1].axis == 0 &&
        rec[1].power == 3) {
      result = 2;
      return 2;
    }
    if (code >= 0) {
      // The phase boundary obeys the same rule as any two neighbouring moves.
      const int first2 = rec[depth + 1].axis;
      if (!followsLegally(r.axis, first2)) continue;
    }
    result = depth + code + 2;
    return result;
  }
}

void IDA::phase2() {
  LevelRecord* const rec = records;
  const int p = depth + 1;
  const int avail = maxLength - p;

  // The corner permutation (kept up to date by phase 1) bounds phase 2 from below and costs
  // one small look-up.
  const int lb = cornPermPhase2Dist[rec[p].cornPerm];
  if (lb > avail) {
    phase2Depth = lb > avail + 2 ? -4 : lb > avail + 1 ? -3 : -2;
    return;
  }

  for (int j = dirtyLevel; j <= depth; ++j) {
    const int m0 = moveOf(rec[j]);
    const int m1 = moveConj[kUrf3][m0];
    const int m2 = moveConj[kUrf3][m1];
    rec[j + 1].sliceSorted[0] = sliceSortedMove[rec[j].sliceSorted[0]][m0];
    rec[j + 1].sliceSorted[1] = sliceSortedMove[rec[j].sliceSorted[1]][m1];
    rec[j + 1].sliceSorted[2] = sliceSortedMove[rec[j].sliceSorted[2]][m2];
  }
  dirtyLevel = depth;

  LevelRecord& start = rec[p];
  // Inside the subgroup the slices of the other two orientations fix the U/D edges.
  start.udEdgePerm = udEdgePermFromSlices[start.sliceSorted[1]][start.sliceSorted[2] % 24];
  if (start.udEdgePerm == 0 && start.sliceSorted[0] == 0 && start.cornPerm == 0) {
    phase2Depth = -1;
    return;
  }

  const int d0 = exactPhase2Distance(start.cornPerm, start.udEdgePerm);
  start.phase2Dist = static_cast<int8_t>(d0);
  if (d0 > avail) {
    phase2Depth = d0 > avail + 2 ? -4 : d0 > avail + 1 ? -3 : -2;
    return;
  }

  // d0 is exact, so no phase 2 shorter than d0 moves exists: begin the deepening there.
  phase2Depth = std::max(0, d0 - 1);
  for (;;) {
    const int last = p + phase2Depth;  // level of the last phase-2 move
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
      n.cornPerm = static_cast<uint16_t>(cp);
      n.udEdgePerm = static_cast<uint16_t>(ue);
      n.phase2Dist = static_cast<int8_t>(d);
      if (togo2 > 0) {
        ++j;
        startLevel(rec[j]);
        continue;
      }
      // Corners and U/D edges are home; the slice edges must be too.
      int slice = start.sliceSorted[0];
      for (int i = p; i <= last; ++i) slice = sliceSortedMove[slice][moveOf(rec[i])];
      if (slice == 0) return;  // phase2Depth is the code
    }
    nodes = 0;
    if (maxLength - depth - 2 <= phase2Depth) {
      phase2Depth = -2;
      return;
    }
    ++phase2Depth;
  }
}

// ---------------------------------------------------------------------------------------------
// Optimal mode

void IDA::optimalChildren(int level) {
  const LevelRecord& r = records[level];
  const int prev = level > 0 ? records[level - 1].axis : -1;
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
    if (!((symmetryMask >> s) & 1)) continue;
    for (int j = 0; j <= level; ++j) {
      const int a = moveOf(records[j]);
      const int b = moveConj[s][a];
      if (a == b) continue;
      if (a > b) return true;
      break;  // smaller than its image under s: s does not cover it
    }
  }
  return false;
}

bool IDA::optimalLeafSolved() {
  LevelRecord* const rec = records;
  for (int j = dirtyLevel; j <= depth; ++j) {
    const int m0 = moveOf(rec[j]);
    const int m1 = moveConj[kUrf3][m0];
    const int m2 = moveConj[kUrf3][m1];
    rec[j + 1].sliceSorted[0] = sliceSortedMove[rec[j].sliceSorted[0]][m0];
    rec[j + 1].sliceSorted[1] = sliceSortedMove[rec[j].sliceSorted[1]][m1];
    rec[j + 1].sliceSorted[2] = sliceSortedMove[rec[j].sliceSorted[2]][m2];
  }
  dirtyLevel = depth;
  // The phase-1 distances are 0 in all three orientations here: every piece is oriented and
  // each slice holds its own edges. The corners (kept up to date at every node for their
  // bound) and the order of the slice edges remain.
  const LevelRecord& n = rec[depth + 1];
  return n.cornPerm == 0 && n.sliceSorted[0] == 0 && n.sliceSorted[1] == 0 && n.sliceSorted[2] == 0;
}

int IDA::RunOptimal(int limit) {
  LevelRecord* const rec = records;
  maxLength = std::min(limit, kMaxLength);
  const intptr_t self = reinterpret_cast<intptr_t>(this);
  if (depth == 0 && rec[0].power == 0 && rec[0].phase1Dist[0] == 0 && rec[0].phase1Dist[1] == 0 &&
      rec[0].phase1Dist[2] == 0 && rec[0].cornPerm == 0 && rec[0].sliceSorted[0] == 0 &&
      rec[0].sliceSorted[1] == 0 && rec[0].sliceSorted[2] == 0) {
    // No sequence of moves in the enumeration is the empty one.
    result = 0;
    return 0;
  }
  loop_.postMessage(MsgOptimalProgress, self, depth + 1);
  // The standard variant: phase1PF in three orientations. The big-table and centre-twist
  // variants differ only in the coordinates kept per child and the table they read.
  for (int j = 0; j <= depth; ++j) optimalChildren(j);

  int k = depth;  // the move of this level is advanced first: a continuation goes on after it
  for (;;) {
    LevelRecord& r = rec[k];
    if (!nextPhase1Move(r, k > 0 ? rec[k - 1].axis : -1)) {
      if (k > 0) {
        --k;
        dirtyLevel = std::min(dirtyLevel, k);
        continue;
      }
      // Every sequence of depth + 1 moves is done.
      if (depth >= maxLength - 1) return -1;
      ++depth;
      rec[depth].nodesAtDepth = nodes;
      loop_.postMessage(MsgOptimalProgress, self, depth + 1);
      startLevel(r);
      continue;
    }

    const int m = moveOf(r);
    const int togo = depth - k;
    const OptimalChild& c = optimalChild_[k][m];
    ++nodes;
    const int d0 = distFromMod3[r.phase1Dist[0]][phase1PFValue(c.index[0])];
    const int d1 = distFromMod3[r.phase1Dist[1]][phase1PFValue(c.index[1])];
    const int d2 = distFromMod3[r.phase1Dist[2]][phase1PFValue(c.index[2])];
    // After a stop request nothing is pruned, so the search reaches a leaf at once.
    const bool stopping = terminated();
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
    if (k < 3 && symmetryMask != 1 && coveredBySymmetry(k)) {
      r.power = 3;
      continue;
    }
    if (togo > 0) {
      ++k;
      startLevel(rec[k]);
      optimalChildren(k);
      continue;
    }
    // A leaf. The one where a stop request ends the search is tested too, so that the
    // continuation, which goes on after it, cannot miss a solution there.
    const bool solved = d0 == 0 && d1 == 0 && d2 == 0 && optimalLeafSolved();
    if (solved) {
      result = depth + 1;
      rec[depth + 1].nodesAtDepth = nodes;
      loop_.postMessage(MsgOptimalProgress, self, depth + 100);
      return result;
    }
    if (stopping) {
      result = -2;
      return -2;
    }
  }
}

std::string IDA::ManeuverText() const {
  std::string text;
  for (int i = 0; i < result; ++i) {
    const LevelRecord& r = records[i];
    if (i < result - 1 && records[i + 1].axis == r.axis && r.power == 1 &&
        records[i + 1].power == 1) {
      text += faceLetter(r.axis);
      text += "2 ";
      ++i;
      continue;
    }
    text += faceLetter(r.axis);
    text += r.power == 1 ? " " : r.power == 2 ? "2 " : "' ";
  }
  text += " (" + std::to_string(result) + "f)";
  return text;
}

}  // namespace qd
