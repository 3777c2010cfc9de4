// Incomplete cubes for the tests, written in the notation of `quadrelle incomplete`, and an
// enumeration of maneuvers that knows nothing of the search's coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"
#include "incomplete/IncompInput.h"
#include "search/IncompSearch.h"
#include "search/SearchSetup.h"

namespace qd::test {

inline void ensureIncompleteTables() { ensureSearchTables(); }

inline FaceletCube incompleteCube(const std::string& text) {
  const IncompleteInput in = readIncompleteCube(text);
  if (!in.cube) ADD_FAILURE() << text << ": " << in.fault;
  return in.cube.value_or(FaceletCube());
}

// Only the six centres.
inline std::string centresOnly() {
  std::string s;
  for (const char f : std::string("URFDLB")) s += std::string("....") + f + "....";
  return s;
}

// The letters of a sticker cube in the command's notation.
inline std::string lettersOf(const FaceletCube& cube) {
  std::string s;
  for (const uint8_t v : cube.facelets) {
    if (v < 6)
      s += "URFDLB"[v];
    else if (v == kFreeFacelet)
      s += '.';
    else if (v == kMarkerFacelet)
      s += '*';
    else
      s += "urfdlb"[v - kHatched];
  }
  return s;
}

// A last-layer case: the cube that `algorithm` solves, with the first two layers as they are
// and the last layer reduced by `keep`: 'all' keeps every sticker, 'orientation' keeps only
// where the U colours are (as orientation markers).
inline FaceletCube lastLayerCase(const std::string& algorithm, bool orientationOnly) {
  FaceletCube cube;
  cube.applyManeuver(invertManeuverText(algorithm));
  if (!orientationOnly) return cube;
  auto inLastLayer = [](int i) {
    const int face = i / 9, k = i % 9;
    return face == U || ((face == R || face == F || face == L || face == B) && k < 3);
  };
  for (int i = 0; i < kFacelets; ++i) {
    if (i % 9 == 4 || !inLastLayer(i)) continue;
    cube.facelets[i] = cube.facelets[i] == U ? kMarkerFacelet : kFreeFacelet;
  }
  return cube;
}

// Whether the defined part of `cube` is home, sticker by sticker: a coloured sticker on its own
// face; a sticker of a piece without orientation on a piece position that has its colour; an
// orientation marker on a U or D sticker of a corner, or on the first sticker of an edge.
inline bool definedPartHome(const FaceletCube& cube) {
  for (int i = 0; i < kFacelets; ++i) {
    const uint8_t v = cube.facelets[i];
    if (v < 6) {
      if (v != i / 9) return false;
    } else if (v >= kHatched && v < kMarkerFacelet) {
      const uint8_t colour = v - kHatched;
      bool onItsPiece = false;
      for (const auto& T : cornerFacelet)
        if (T[0] == i || T[1] == i || T[2] == i)
          for (const uint8_t j : T) onItsPiece = onItsPiece || j / 9 == colour;
      for (const auto& T : edgeFacelet)
        if (T[0] == i || T[1] == i)
          for (const uint8_t j : T) onItsPiece = onItsPiece || j / 9 == colour;
      if (!onItsPiece) return false;
    } else if (v == kMarkerFacelet) {
      bool reference = i / 9 == U || i / 9 == D;  // a corner's U or D sticker
      for (const auto& T : edgeFacelet) {
        if (T[0] == i) reference = true;
        if (T[1] == i) reference = false;
      }
      if (!reference) return false;
    }
  }
  return true;
}

// Every maneuver of `length` moves in the search's listing order (faces U R F D L B, powers 1 2
// 3; no face twice in a row, and U, R, F never right after D, L, B), tried by turning the
// stickers themselves.
inline std::vector<std::string> bruteForceSolutions(const FaceletCube& start, int length) {
  std::vector<std::string> found;
  std::vector<std::pair<int, int>> moves;
  std::function<void(const FaceletCube&, int)> walk = [&](const FaceletCube& cube, int previous) {
    if (static_cast<int>(moves.size()) == length) {
      if (!definedPartHome(cube)) return;
      std::string text;
      for (const auto& [f, p] : moves)
        text += std::string(1, "URFDLB"[f]) + (p == 1 ? " " : p == 2 ? "2 " : "' ");
      found.push_back(text);
      return;
    }
    for (int f = 0; f < 6; ++f) {
      if (previous >= 0 && (f == previous || (f < 3 && previous == f + 3))) continue;
      FaceletCube next = cube;
      for (int p = 1; p <= 3; ++p) {
        next.turn(f);
        moves.push_back({f, p});
        walk(next, f);
        moves.pop_back();
      }
    }
  };
  walk(start, -1);
  return found;
}

}  // namespace qd::test
