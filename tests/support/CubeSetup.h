// Builds the cube model's start-up tables once per test program.
#pragma once

#include <mutex>
#include <random>

#include "cube/CubeDefs.h"
#include "cube/CubiCube.h"
#include "cube/Symmetries.h"

namespace qd::test {

inline void ensureCubeTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    buildSymmetryTables();
    buildMoveCubes();
  });
}

// A random cube reached by random face turns; deterministic for a given seed.
inline CubiCube randomCube(std::mt19937& rng, int turns = 40) {
  CubiCube c;
  std::uniform_int_distribution<int> face(0, 5);
  for (int i = 0; i < turns; ++i) c.move(face(rng));
  return c;
}

}  // namespace qd::test
