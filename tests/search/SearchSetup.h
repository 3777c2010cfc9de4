// Table loading and cube helpers shared by the search tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "list/ListEntry.h"
#include "platform/ProgressSink.h"
#include "tables/StandardTables.h"

namespace qd::test {

// Loads the standard tables from the test data folder once per test program.
inline void ensureSearchTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* dir = std::getenv("QUADRELLE_DATA_DIR");
    if (!dir || !*dir) throw std::runtime_error("QUADRELLE_DATA_DIR is not set");
    NullProgress progress;
    TableContext ctx{dir, progress};
    loadStandardTables(ctx);
  });
}

// The cube after the moves of `text` (maneuver notation; a "(..)" comment ends the moves).
inline CubiCube applyManeuver(CubiCube cube, std::string_view text) {
  text = text.substr(0, text.find('('));
  for (size_t i = 0; i < text.size(); ++i) {
    const int f = faceOfLetter(text[i]);
    if (f < 0) continue;
    for (int p = powerAfterLetter(text, i); p > 0; --p) cube.move(f);
  }
  return cube;
}

// Whether the maneuver brings every corner and edge of `cube` home. Centres are not compared:
// a turn also twists its centre, which the solvers ignore.
inline bool solvesPieces(const CubiCube& cube, std::string_view maneuver) {
  const CubiCube c = applyManeuver(cube, maneuver);
  return c.corners == CubiCube().corners && c.edges == CubiCube().edges;
}

// The number of moves of a maneuver text.
inline int moveCount(std::string_view text) {
  text = text.substr(0, text.find('('));
  int n = 0;
  for (char c : text) n += faceOfLetter(c) >= 0;
  return n;
}

// The number in the "(..f)" comment of a maneuver text, -1 when there is none.
inline int commentLength(const std::string& text) {
  const size_t open = text.find(" (");
  const size_t f = text.find("f)");
  if (open == std::string::npos || f == std::string::npos) return -1;
  return std::stoi(text.substr(open + 2, f - open - 2));
}

inline ListEntry faceletCubeOf(const CubiCube& cube) {
  ListEntry fc;
  fc.fromCubieCube(cube);
  return fc;
}

}  // namespace qd::test
