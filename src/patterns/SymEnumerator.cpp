/*
 * Searches depth first for cubes that obey a set of symmetry rules. The constructor turns the
 * settings into rules and colour limits; run resets the state and starts at corner position 0.
 * Each level places one cubie, lets the rules force others, prunes by colour count and goes on to
 * the lowest empty position, from corners to edges. A full cube must pass endTest and writeCube
 * before it is reported. Placing and clearing must stay exact opposites, since all levels share
 * one partial cube, its colour counts and the undo stack.
 */
#include "patterns/SymEnumerator.h"

#include "cube/CubeDefs.h"
#include "cube/Symmetries.h"
#include "patterns/EdgeContinuity.h"

namespace qd {

namespace {

constexpr uint8_t kNoCorner = 8;
constexpr uint8_t kNoEdge = 12;
constexpr uint8_t kEdgeMark = 8;  // undo entries at or above this are edge positions

// combine[x][y]: the twist of a corner twisted x, then y, mirrored twists (3..5) included;
// taken from the cubie product itself so the two cannot disagree.
struct TwistCombine {
  uint8_t v[6][6];
  TwistCombine() {
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 6; ++y) {
        CornerCubes a = identityCorners(), b = identityCorners(), out;
        a[0].o = static_cast<uint8_t>(x);
        b[0].o = static_cast<uint8_t>(y);
        cornerMultiply(a, b, out);
        v[x][y] = out[0].o;
      }
  }
};

const TwistCombine& twistCombine() {
  static const TwistCombine table;
  return table;
}

// A twist and its inverse add up to a multiple of 3: 1 pairs with 2, and 0 with itself.
constexpr uint8_t kInverseTwist[3] = {0, 2, 1};

}  // namespace

int parityMode(SymPermMode mode) {
  if (mode == SymPermMode::CornersOdd) return 1;
  if (mode == SymPermMode::EdgesOdd) return 2;
  return 0;
}

SymEnumerator::SymEnumerator(const SymSearchSettings& settings) : settings_(settings) {
  settings_.h |= 1;
  for (int s = 0; s < kSymmetries; ++s) {
    // A symmetry in both sets gets only the anti rule. For the identity nothing is lost, as its
    // plain rule merely restates the entry just placed.
    const bool anti = hasSym(settings_.a, s);
    if (!anti && !hasSym(settings_.h, s)) continue;
    Rule& r = rules_[ruleCount_++];
    r.anti = anti;
    const int inv = symInv[s];
    for (int i = 0; i < 8; ++i) {
      r.cPerm[i] = symCorner[s][i].c;
      r.cOri[i] = symCorner[s][i].o;
      r.cOriInv[i] = symCorner[inv][i].o;
    }
    for (int i = 0; i < 12; ++i) {
      r.ePerm[i] = symEdge[s][i].e;
      r.eOri[i] = symEdge[s][i].o;
      r.eOriInv[i] = symEdge[inv][i].o;
    }
  }
  // Bit 0 is dropped because a face always shows at least its centre's colour. The default 0b110
  // allows one or two colours and gives maxColors_ 2.
  allowedCounts_ = settings_.colorCounts & 0b1111110;
  if (allowedCounts_ == 0) allowedCounts_ = 0b10;
  for (int n = 1; n <= 6; ++n)
    if (allowedCounts_ >> n & 1) maxColors_ = n;
  // Builds the static table now, so the recursion only reads it.
  twistCombine();
}

bool SymEnumerator::placeCorner(int pos, int cubie, int ori) {
  // Refused before anything is written, so a caller that gets false has nothing to undo for this
  // position.
  if (ori > 2) return false;  // a mirrored twist cannot be part of a cube
  cc_[pos] = static_cast<uint8_t>(cubie);
  co_[pos] = static_cast<uint8_t>(ori);
  cornerUsed_[cubie] = true;
  for (int j = 0; j < 3; ++j) {
    const int face = faceletFace(cornerFacelet[pos][(j + ori) % 3]);
    // The count before the increment decides: only the first sticker of a colour on a face raises
    // distinct_.
    if (colorCount_[face][cornerColor[cubie][j]]++ == 0) ++distinct_[face];
  }
  return true;
}

void SymEnumerator::clearCorner(int pos) {
  const int cubie = cc_[pos], ori = co_[pos];
  for (int j = 0; j < 3; ++j) {
    const int face = faceletFace(cornerFacelet[pos][(j + ori) % 3]);
    if (--colorCount_[face][cornerColor[cubie][j]] == 0) --distinct_[face];
  }
  cornerUsed_[cubie] = false;
  cc_[pos] = kNoCorner;
  co_[pos] = 0;
}

bool SymEnumerator::placeEdge(int pos, int cubie, int ori) {
  if (ori > 1) return false;
  ec_[pos] = static_cast<uint8_t>(cubie);
  eo_[pos] = static_cast<uint8_t>(ori);
  edgeUsed_[cubie] = true;
  for (int j = 0; j < 2; ++j) {
    const int face = faceletFace(edgeFacelet[pos][(j + ori) % 2]);
    if (colorCount_[face][edgeColor[cubie][j]]++ == 0) ++distinct_[face];
  }
  return true;
}

void SymEnumerator::clearEdge(int pos) {
  const int cubie = ec_[pos], ori = eo_[pos];
  for (int j = 0; j < 2; ++j) {
    const int face = faceletFace(edgeFacelet[pos][(j + ori) % 2]);
    if (--colorCount_[face][edgeColor[cubie][j]] == 0) --distinct_[face];
  }
  edgeUsed_[cubie] = false;
  ec_[pos] = kNoEdge;
  eo_[pos] = 0;
}

// Takes back forced entries down to mark, newest first. An entry of 11 is edge position 3, while 3
// is corner position 3. The cubie a level chose itself is not on the stack; that level clears it.
void SymEnumerator::undoTo(int mark) {
  while (undoTop_ > mark) {
    const int p = undo_[--undoTop_];
    if (p >= kEdgeMark)
      clearEdge(p - kEdgeMark);
    else
      clearCorner(p);
  }
}

// Position x has just received cubie y with twist o. Each rule maps that entry to one it forces,
// which is placed if its position is empty and must otherwise agree exactly. On false, entries
// forced by earlier rules stay in place, so the caller must still call undoTo.
bool SymEnumerator::propagateCorner(int x, int y, int o) {
  const auto& combine = twistCombine().v;
  for (int i = 0; i < ruleCount_; ++i) {
    const Rule& r = rules_[i];
    int pos, cubie, ori;
    if (r.anti) {
      // S c S^-1 = c^-1: c^-1 has cubie x at y, so c has pi(x) at pi(y).
      pos = r.cPerm[y];
      cubie = r.cPerm[x];
      ori = combine[combine[r.cOri[x]][kInverseTwist[o]]][r.cOriInv[pos]];
    } else {
      pos = r.cPerm[x];
      cubie = r.cPerm[y];
      ori = combine[combine[r.cOri[y]][o]][r.cOriInv[pos]];
    }
    if (cc_[pos] == kNoCorner) {
      if (cornerUsed_[cubie] || !placeCorner(pos, cubie, ori)) return false;
      undo_[undoTop_++] = static_cast<uint8_t>(pos);
    } else if (cc_[pos] != cubie || co_[pos] != ori) {
      return false;
    }
  }
  return true;
}

bool SymEnumerator::propagateEdge(int x, int y, int o) {
  for (int i = 0; i < ruleCount_; ++i) {
    const Rule& r = rules_[i];
    int pos, cubie, ori;
    if (r.anti) {
      pos = r.ePerm[y];
      cubie = r.ePerm[x];
      // A flip is its own inverse, so o enters unchanged here, where the corner version needs
      // kInverseTwist.
      ori = (r.eOri[x] + o + r.eOriInv[pos]) % 2;
    } else {
      pos = r.ePerm[x];
      cubie = r.ePerm[y];
      ori = (r.eOri[y] + o + r.eOriInv[pos]) % 2;
    }
    if (ec_[pos] == kNoEdge) {
      if (edgeUsed_[cubie] || !placeEdge(pos, cubie, ori)) return false;
      undo_[undoTop_++] = static_cast<uint8_t>(kEdgeMark + pos);
    } else if (ec_[pos] != cubie || eo_[pos] != ori) {
      return false;
    }
  }
  return true;
}

// Fit for a partial cube, because placing pieces never lowers distinct_. With only three colours
// allowed, a face showing two passes here but fails colorsAllowed once the cube is full.
bool SymEnumerator::colorsWithinMax() const {
  for (int f = 0; f < 6; ++f)
    if (distinct_[f] > maxColors_) return false;
  return true;
}

bool SymEnumerator::colorsAllowed() const {
  for (int f = 0; f < 6; ++f)
    if (!(allowedCounts_ >> distinct_[f] & 1)) return false;
  return true;
}

bool SymEnumerator::stopHere() {
  if (!stopped_ && hooks_->stop && hooks_->stop()) stopped_ = true;
  return stopped_;
}

void SymEnumerator::run(const Hooks& hooks) {
  // Only the address is kept, so the hooks must outlive the run; the pointer is cleared at the
  // end.
  hooks_ = &hooks;
  stopped_ = false;
  progress_ = 0;
  found_ = 0;
  cc_.fill(kNoCorner);
  co_.fill(0);
  ec_.fill(kNoEdge);
  eo_.fill(0);
  cornerUsed_ = {};
  edgeUsed_ = {};
  for (int f = 0; f < 6; ++f) {
    colorCount_[f] = {};
    colorCount_[f][f] = 1;  // the centre
    distinct_[f] = 1;
  }
  undoTop_ = 0;
  work_.reset();
  work_.clearStickers();
  corners(0);
  if (!stopped_) progress_ = kProgressSteps;
  hooks_ = nullptr;
}

void SymEnumerator::corners(int x) {
  if (stopHere()) return;
  const bool cornersSolved =
      settings_.mode == SymPermMode::EdgesEven || settings_.mode == SymPermMode::EdgesOdd;
  int branch = 0;
  for (int k = 0; k < 8; ++k) {
    if (cornerUsed_[k] || (cornersSolved && k != x)) continue;
    for (int o = 0; o < (cornersSolved ? 1 : 3); ++o, ++branch) {
      // Taken before the placement, so undoTo removes just what this choice forced.
      const int mark = undoTop_;
      placeCorner(x, k, o);
      if (propagateCorner(x, k, o) && colorsWithinMax()) {
        int next = -1;
        for (int p = 0; p < 8 && next < 0; ++p)
          if (cc_[p] == kNoCorner) next = p;
        if (next >= 0) {
          corners(next);
        } else {
          int twist = 0;
          for (int p = 0; p < 8; ++p) twist += co_[p];
          // The twists of a real cube add up to a multiple of 3, so a total of 4 ends the branch
          // before any edge is tried.
          bool go = twist % 3 == 0;
          if (go && !settings_.allowIsomorphics) {
            // The class test reads the stickers of work_, not the cubie arrays, so they must be
            // written first.
            writeCorners();
            go = !(hooks_->cornerClassKnown && hooks_->cornerClassKnown(work_));
          }
          if (go) {
            if (hooks_->edgeStageStarts) hooks_->edgeStageStarts();
            edges(0);
          }
        }
      }
      undoTo(mark);
      clearCorner(x);
      // Position 0 is filled only at the top level. There cubie 2 with twist 1 is branch 7, and 8
      // steps are then done.
      if (x == 0 && undoTop_ == 0) progress_.store(branch + 1, std::memory_order_relaxed);
      // Checked after the clean-up, so a stopped run also unwinds to an empty partial cube.
      if (stopped_) return;
    }
  }
}

void SymEnumerator::edges(int x) {
  if (stopHere()) return;
  const bool edgesSolved =
      settings_.mode == SymPermMode::CornersEven || settings_.mode == SymPermMode::CornersOdd;
  for (int k = 0; k < 12; ++k) {
    if (edgeUsed_[k] || (edgesSolved && k != x)) continue;
    for (int o = 0; o < (edgesSolved ? 1 : 2); ++o) {
      const int mark = undoTop_;
      placeEdge(x, k, o);
      if (propagateEdge(x, k, o) && colorsWithinMax()) {
        int next = -1;
        for (int p = 0; p < 12 && next < 0; ++p)
          if (ec_[p] == kNoEdge) next = p;
        if (next >= 0) {
          edges(next);
        } else if (endTest() && writeCube()) {
          found_.fetch_add(1, std::memory_order_relaxed);
          if (hooks_->found) hooks_->found(work_);
        }
      }
      undoTo(mark);
      clearEdge(x);
      if (stopped_) return;
    }
  }
}

bool SymEnumerator::endTest() {
  int flips = 0;
  for (int p = 0; p < 12; ++p) flips += eo_[p];
  if (flips % 2 != 0) return false;

  // Corner and edge inversions share one sum, as only its parity counts: it is even when both
  // permutations have the same parity, which a real cube requires.
  int inversions = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < i; ++j)
      if (cc_[j] > cc_[i]) ++inversions;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < i; ++j)
      if (ec_[j] > ec_[i]) ++inversions;
  const bool oddWanted =
      settings_.mode == SymPermMode::EdgesOdd || settings_.mode == SymPermMode::CornersOdd;
  if ((inversions % 2 != 0) != oddWanted) return false;

  if (!colorsAllowed()) return false;

  CornerCubes c;
  EdgeCubes e;
  for (int p = 0; p < 8; ++p) c[p] = {cc_[p], co_[p]};
  for (int p = 0; p < 12; ++p) e[p] = {ec_[p], eo_[p]};

  if (settings_.exact) {
    for (int s = 1; s < kSymmetries; ++s) {
      if (hasSym(settings_.h, s)) continue;
      CornerCubes sc;
      EdgeCubes se;
      conjugateCorners(c, s, sc);
      // Corners are compared first, so the edges are conjugated only when the corners already have
      // the extra symmetry.
      if (sc != c) continue;
      conjugateEdges(e, s, se);
      if (se == e) return false;  // more symmetry than asked
    }
  }

  // A cube whose square is the identity is its own inverse; the solved cube is turned away here
  // too.
  if (settings_.noSelfInverse) {
    CornerCubes cc;
    EdgeCubes ee;
    cornerMultiply(c, c, cc);
    edgeMultiply(e, e, ee);
    if (cc == identityCorners() && ee == identityEdges()) return false;
  }
  return true;
}

void SymEnumerator::writeCorners() {
  for (int p = 0; p < 8; ++p)
    for (int j = 0; j < 3; ++j)
      work_.facelets[cornerFacelet[p][j]] = cornerColor[cc_[p]][(j - co_[p] + 3) % 3];
}

bool SymEnumerator::writeCube() {
  writeCorners();
  for (int p = 0; p < 12; ++p)
    for (int j = 0; j < 2; ++j)
      work_.facelets[edgeFacelet[p][j]] = edgeColor[ec_[p]][(j + eo_[p]) % 2];
  // Needs the edge stickers written above. A false return keeps the cube from being counted or
  // reported.
  if (settings_.continuous && settings_.mode == SymPermMode::FullCube)
    for (int p = 0; p < 12; ++p)
      if (!edgeContinuous(work_.facelets, p)) return false;
  // An odd permutation is no cube; two pieces outside the pattern are swapped to make one,
  // and the list draws them in the free colour.
  if (settings_.mode == SymPermMode::EdgesOdd) {
    // The corners are solved in this mode, so fixed values suffice: the two top corners of the
    // front face trade places, and their U stickers need no change.
    work_.facelets[9] = F;
    work_.facelets[20] = L;
    work_.facelets[38] = F;
    work_.facelets[18] = R;
  } else if (settings_.mode == SymPermMode::CornersOdd) {
    // The edges left and right of the front centre trade places; both have an F sticker on the
    // front, so only their side stickers change.
    work_.facelets[12] = L;
    work_.facelets[41] = R;
  }
  return true;
}

}  // namespace qd
