/*
 * Finds cubes by backtracking: it fills the corner positions, then the edge positions, and gives
 * up a branch as soon as a face touched by the new piece fits none of the patterns allowed there.
 * Full cubes reach the found callback only after the twist, flip and parity tests. The levels of
 * the recursion share work_ and the used flags, so each level takes back its own piece before it
 * returns. A stop request is polled on entry to a level and then unwinds them all.
 */
#include "patterns/PatternEnumerator.h"

#include <algorithm>

#include "cube/CubeDefs.h"
#include "cube/CubiCube.h"
#include "patterns/EdgeContinuity.h"

namespace qd {

namespace {

// The facelets a stage looks at: in the corner stage no edge is placed, so corners and centre
// are all there is to compare.
constexpr uint8_t kCornerStageCells[] = {0, 2, 4, 6, 8};
constexpr uint8_t kAllCells[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace

PatternEnumerator::PatternEnumerator(const PatternSet& set) : continuous_(set.continuous) {
  for (int f = 0; f < 6; ++f) {
    int n = 0;
    for (int box = 0; box < kPatternBoxes; ++box) {
      if (!set.allowed[f][box]) continue;
      for (const PatternCells& v : patternVariants(set.cells[box])) {
        // A symmetric pattern repeats variants; one try of each is enough.
        const auto end = variants_[f].begin() + n;
        if (std::find(variants_[f].begin(), end, v) == end) variants_[f][n++] = v;
      }
    }
    variantCount_[f] = n;
  }
  work_.clearStickers();
}

bool PatternEnumerator::matches(const uint8_t* face, int f, const uint8_t* cells,
                                int cellCount) const {
  for (int v = 0; v < variantCount_[f]; ++v) {
    const PatternCells& type = variants_[f][v];
    // The relation "same type" must be the relation "same colour" over the coloured stickers:
    // map each colour to the type it stands on and back, then check every sticker against both.
    uint8_t typeOf[kFreeFacelet];
    uint8_t colourOf[kPatternTypes + 1];
    // Neither array is filled in advance: the second pass reads just the entries that this one has
    // written.
    for (int i = 0; i < cellCount; ++i) {
      const int k = cells[i];
      if (face[k] >= kFreeFacelet) continue;
      typeOf[face[k]] = type[k];
      colourOf[type[k]] = face[k];
    }
    bool ok = true;
    // Only the grouping counts. Colours 2, 2, 5 on types 1, 1, 1 leave colourOf[1] = 5, so the
    // first sticker fails; colour 2 on types 1 and 3 leaves typeOf[2] = 3 and fails too.
    for (int i = 0; i < cellCount && ok; ++i) {
      const int k = cells[i];
      if (face[k] >= kFreeFacelet) continue;
      ok = typeOf[face[k]] == type[k] && colourOf[type[k]] == face[k];
    }
    if (ok) return true;
  }
  return false;
}

bool PatternEnumerator::faceMatches(const FaceletCube& cube, int face) const {
  return matches(&cube.facelets[9 * face], face, kAllCells, 9);
}

bool PatternEnumerator::cornerFacesPass(int position) const {
  // The other faces have not changed, so the three that the corner touches are enough.
  for (int k = 0; k < 3; ++k) {
    const int f = faceletFace(cornerFacelet[position][k]);
    if (!matches(&work_.facelets[9 * f], f, kCornerStageCells, 5)) return false;
  }
  return true;
}

bool PatternEnumerator::edgeFacesPass(int position) const {
  for (int k = 0; k < 2; ++k) {
    const int f = faceletFace(edgeFacelet[position][k]);
    if (!matches(&work_.facelets[9 * f], f, kAllCells, 9)) return false;
  }
  return true;
}

bool PatternEnumerator::continuous(int position) const {
  return edgeContinuous(work_.facelets, position);
}

bool PatternEnumerator::stopHere() {
  if (!stopped_ && (*stop_)()) stopped_ = true;
  return stopped_;
}

void PatternEnumerator::run(const Found& found, const StopRequested& stop) {
  found_cb_ = &found;
  stop_ = &stop;
  stopped_ = false;
  progress_ = 0;
  found_ = 0;
  work_.clearStickers();
  cornerUsed_ = {};
  edgeUsed_ = {};
  // A face on which no pattern may appear never passes.
  bool possible = true;
  for (int n : variantCount_) possible = possible && n > 0;
  if (possible) corners(0);
  if (!stopped_) progress_ = kProgressSteps;
  found_cb_ = nullptr;
  stop_ = nullptr;
}

void PatternEnumerator::corners(int depth) {
  if (stopHere()) return;
  const uint8_t* at = cornerFacelet[depth];
  int branch = 0;
  for (int k = 0; k < 8; ++k) {
    if (cornerUsed_[k]) continue;
    cornerUsed_[k] = true;
    for (int t = 0; t < 3; ++t, ++branch) {
      // With t = 1 the piece's colours 0, 1, 2 land on at[1], at[2], at[0].
      for (int j = 0; j < 3; ++j) work_.facelets[at[(t + j) % 3]] = cornerColor[k][j];
      if (cornerFacesPass(depth)) {
        if (depth < 7) {
          // Depth 0 has 8 * 3 = 24 branches with 7 * 3 = 21 at depth 1 in each, 504 steps in all.
          // Branch 2 starts from 42, and depth 1 counts it up from 43 to 63.
          if (depth == 0) progressBase_ = branch * 21;
          corners(depth + 1);
        } else if (work_.twistValid()) {
          // Edges cannot mend a wrong corner twist, so it is tested before any of them is tried.
          edges(0);
        }
      }
      if (depth == 0) progress_.store((branch + 1) * 21, std::memory_order_relaxed);
      if (depth == 1) progress_.store(progressBase_ + branch + 1, std::memory_order_relaxed);
      // Leaves the loop, not the method, so the piece is still taken back below.
      if (stopped_) break;
    }
    cornerUsed_[k] = false;
    for (int j = 0; j < 3; ++j) work_.facelets[at[j]] = kFreeFacelet;
    if (stopped_) return;
  }
}

void PatternEnumerator::edges(int depth) {
  if (stopHere()) return;
  const uint8_t* at = edgeFacelet[depth];
  for (int e = 0; e < 12; ++e) {
    if (edgeUsed_[e]) continue;
    edgeUsed_[e] = true;
    for (int t = 0; t < 2; ++t) {
      for (int j = 0; j < 2; ++j) work_.facelets[at[(t + j) % 2]] = edgeColor[e][j];
      // All corners are in place by now, so the continuity test has real corner colours to
      // compare.
      if (edgeFacesPass(depth) && (!continuous_ || continuous(depth))) {
        if (depth < 11) {
          edges(depth + 1);
        } else if (work_.flipValid()) {
          const CubiCube cubie(work_);
          // A quarter turn changes both parities together, so a cube with just two edges exchanged
          // is dropped here.
          if (cubie.cornerParityEven() == cubie.edgeParityEven()) {
            // The callback gets work_ itself, which changes as the search goes on, so a receiver
            // has to copy what it keeps.
            found_.fetch_add(1, std::memory_order_relaxed);
            (*found_cb_)(work_);
          }
        }
      }
      if (stopped_) break;
    }
    edgeUsed_[e] = false;
    for (int j = 0; j < 2; ++j) work_.facelets[at[j]] = kFreeFacelet;
    if (stopped_) return;
  }
}

}  // namespace qd
