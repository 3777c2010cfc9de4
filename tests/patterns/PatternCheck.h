// The test's own reading of "a face shows a pattern", written from the geometry of the square
// rather than from the search's variant table: some one of the eight symmetries of the 3x3 grid
// makes "same sticker colour" and "same cell type" the same relation on every pair of cells.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cube/CubeCheck.h"
#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"
#include "patterns/PatternSet.h"

namespace qd::test {

// Cell k of the grid after `turns` quarter turns and an optional mirror.
inline int squareImage(int k, int turns, bool mirror) {
  int r = k / 3, c = k % 3;
  for (int i = 0; i < turns; ++i) {
    const int nr = c, nc = 2 - r;
    r = nr;
    c = nc;
  }
  if (mirror) c = 2 - c;
  return 3 * r + c;
}

inline bool faceShows(const Facelets& f, int face, const PatternCells& p) {
  for (int turns = 0; turns < 4; ++turns)
    for (int mirror = 0; mirror < 2; ++mirror) {
      bool ok = true;
      for (int a = 0; a < 9 && ok; ++a)
        for (int b = 0; b < 9 && ok; ++b) {
          const bool sameColour = f[9 * face + a] == f[9 * face + b];
          const bool sameType =
              p[squareImage(a, turns, mirror)] == p[squareImage(b, turns, mirror)];
          ok = sameColour == sameType;
        }
      if (ok) return true;
    }
  return false;
}

inline bool cubeShows(const Facelets& f, const PatternSet& set) {
  for (int face = 0; face < 6; ++face) {
    bool any = false;
    for (int box = 0; box < kPatternBoxes && !any; ++box)
      any = set.allowed[face][box] && faceShows(f, face, set.cells[box]);
    if (!any) return false;
  }
  return true;
}

// Every edge meets each neighbouring corner on both of its faces or on neither.
inline bool continuous(const Facelets& f) {
  for (int e = 0; e < 12; ++e)
    for (int i = 0; i < 2; ++i) {
      const int c = edgeCorners[e][i];
      int equal = 0;
      for (int j = 0; j < 2; ++j) {
        const int sticker = edgeFacelet[e][j];
        for (int k = 0; k < 3; ++k)
          if (cornerFacelet[c][k] / 9 == sticker / 9 && f[cornerFacelet[c][k]] == f[sticker])
            ++equal;
      }
      if (equal == 1) return false;
    }
  return true;
}

inline std::string key(const Facelets& f) { return std::string(f.begin(), f.end()); }

}  // namespace qd::test
