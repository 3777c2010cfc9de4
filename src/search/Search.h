// IDA, the search thread behind every solver. It enumerates face-turn sequences depth first
// with iterative deepening over an explicit stack of 32 level records, so that a search can stop
// at a leaf and a new object made by the copying constructor can go on exactly where it stopped.
//
// Run modes: two-phase (the default; phase 1 reaches the subgroup <U, D, R2, F2, L2, B2>,
// phase 2 solves inside it), optimal (one IDA* over whole solutions, pruned with the phase-1
// table in three orientations at once) and coset. The coset mode, the big-table variant of the
// optimal mode and the centre-twist variants come with their tables.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Thread.h"

namespace qd {

class CoordCube;
class MainLoop;

// One level of the current sequence: move k and the position reached before it. Record k + 1
// is always record k with move k applied. Fields marked [3] hold orientations 0, 1, 2.
struct LevelRecord {
  // Orientation-0 phase-1 fields first: they are all the phase-1 step touches.
  uint8_t axis = 0;   // face 0..5 of move k (6 once the level is exhausted)
  uint8_t power = 0;  // 1..3; 0 before the level's first move
  uint8_t flipSliceSym[3] = {};
  int8_t phase1Dist[3] = {};  // exact phase-1 distance (orientation 0 in the two-phase mode)
  uint16_t twist[3] = {};
  int32_t flipSliceClass[3] = {};
  // Corner permutation, and the exact distance of the corners (permutation and twist) with
  // all moves: solutions must bring the corners home in the moves left.
  uint16_t cornPerm = 0;
  int8_t cornerDist = 0;
  // Brought up to date lazily from dirtyLevel on, when a phase-1 sequence reaches the subgroup.
  uint16_t sliceSorted[3] = {};
  // Phase 2 only.
  uint16_t udEdgePerm = 0;
  int8_t phase2Dist = 0;  // exact phase-2 distance of the position
  // Kept for the optimal and coset modes and for cubes whose centre twists count.
  int8_t bigDist[3] = {};
  int32_t sliceSortedClass[3] = {};
  int32_t sliceSortedSymIdx[3] = {};
  uint16_t flip[3] = {};
  int16_t cornSlice = 0;
  uint16_t centerTwist[3] = {};
  uint16_t centerParity[3] = {};
  uint64_t nodesAtDepth = 0;
};

class IDA : public Thread {
 public:
  static constexpr int kLevels = 32;
  static constexpr int kMaxLength = kLevels - 1;

  // A new search of `cube`, suspended. Frees itself when it ends if "Free Threads immediately"
  // is on at this moment. Its end handler (if any) runs on `loop`. Throws std::invalid_argument
  // for a cube whose centre twists count (not supported yet).
  IDA(const CoordCube& cube, MainLoop& loop);
  // The continuation: a suspended search that goes on from the exact state in which `other`
  // returned. Never frees itself; the mode flags are cleared, the owner sets the mode again.
  // `other` must not be running.
  IDA(const IDA& other);
  IDA& operator=(const IDA&) = delete;
  ~IDA() override;

  // Continues the enumeration and returns the length of the next solution of at most
  // maxLength moves (also left in `result`), -1 when no sequence within maxLength is left, or
  // -2 when termination was requested (checked only where a phase-1 sequence reaches the
  // subgroup, before its phase 2).
  int RunTwoPhase();

  // The optimal mode: continues the enumeration and returns the length of the first solution,
  // which is optimal because every shorter length is exhausted first; -1 when every length up
  // to `limit` is exhausted (result unchanged); -2 when termination was requested (checked at
  // the leaves). Posts MsgOptimalProgress (wParam this object) with n = the length now searched
  // at the start and at every finished length, and n = 99 + length at a solution; the record
  // of the finished length (or of the solution) holds `nodes` in nodesAtDepth by then.
  // A cube that is already solved returns 0 at once.
  int RunOptimal(int limit);

  // The solution in records 0 .. result - 1, e.g. "R U' F2  (3f)". Valid when result >= 1.
  std::string ManeuverText() const;

  LevelRecord records[kLevels];

  uint64_t nodes = 0;          // moves applied: in phase 1 (two-phase mode) or in the whole search
  uint64_t symmetryMask = 1;   // bit s: the start cube is unchanged by conjugation with s
  int depth = 0;               // index of the last phase-1 move of the current sequence
  int phase2Depth = 0;         // index of the last phase-2 move; negative: phase-2 return codes
  int maxLength = kMaxLength;  // largest total length a solution may have
  int dirtyLevel = 0;          // lowest level whose move changed since the lazy update
  int result = -1;             // last solution length; -1 nothing within maxLength; -2 stopped
  bool optimalMode = false;    // set by the optimal solver before resume
  bool cosetMode = false;      // set by the coset explorer before resume
  bool centerTwistMode = false;

 protected:
  // The thread body: the chosen mode; in the two-phase mode RunTwoPhase again and again while
  // the solution found is longer than stopAt + 2.
  void execute() override;

 private:
  // Fills in the corner coordinates of n, the position after move m from r, and returns a
  // lower bound on the moves that any solution through n still needs (above `left` as soon as
  // that is clear, without finishing the work).
  int boundBeyond(const LevelRecord& r, LevelRecord& n, int m, int left);
  // Phase 2 on the position after the last phase-1 move; leaves its code in phase2Depth:
  // -4 the level is exhausted, -3 next axis, -2 next power, -1 phase 1 solved the cube,
  // >= 0 index of the last phase-2 move of a solution.
  void phase2();

  // The optimal mode keeps, for each level on the current path, the coordinates of the
  // position after each of the 18 moves in the three orientations, with the index of its
  // pruning value. They are computed all at once when the level starts, so that the table
  // reads (nearly all cache misses) overlap; a continuation computes them again.
  struct OptimalChild {
    uint32_t index[3];  // of the pruning value in phase1PF
    int32_t flipSliceClass[3];
    uint16_t twist[3];
    uint8_t flipSliceSym[3];
  };
  void optimalChildren(int level);
  // Whether a symmetry of the start cube maps the moves of levels 0..level to a smaller
  // sequence (in move-number order): then another sequence covers this one.
  bool coveredBySymmetry(int level) const;
  // The leaf test, with the lazily kept coordinates brought up to date first.
  bool optimalLeafSolved();

  OptimalChild optimalChild_[kLevels][18];

  MainLoop& loop_;
};

}  // namespace qd
