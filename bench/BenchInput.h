// What the benchmark harnesses share: reading the cubes of a maneuver file (every line must be
// a real position), checking that a maneuver solves a cube, and loading the tables from
// QUADRELLE_DATA_DIR.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cube/CubeCheck.h"
#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "list/ListEntry.h"
#include "platform/ProgressSink.h"
#include "tables/StandardTables.h"

namespace qd::bench {

// Up to `max` cubes from the non-empty lines of `path`; false (with a message) on any fault.
inline bool readBenchCubes(const char* who, const char* path, size_t max,
                           std::vector<ListEntry>& cubes) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", who, path);
    return false;
  }
  for (std::string line; std::getline(in, line) && cubes.size() < max;) {
    if (trimmed(line).empty()) continue;
    ListEntry cube(line);
    if (auto fault = cubeFault(cube)) {
      std::fprintf(stderr, "%s: line %zu: %s\n", who, cubes.size() + 1, fault->c_str());
      return false;
    }
    cubes.push_back(cube);
  }
  return true;
}

// True when the maneuver (its moves before any "(..f)" comment) takes the cube's pieces home.
inline bool solves(const ListEntry& cube, const std::string& maneuver) {
  CubiCube c(cube);
  const std::string_view moves = std::string_view(maneuver).substr(0, maneuver.find('('));
  for (size_t i = 0; i < moves.size(); ++i) {
    const int f = faceOfLetter(moves[i]);
    if (f < 0) continue;
    for (int p = powerAfterLetter(moves, i); p > 0; --p) c.move(f);
  }
  const CubiCube solved;
  return c.corners == solved.corners && c.edges == solved.edges;
}

// Loads the standard tables from QUADRELLE_DATA_DIR; false (with a message) when that fails.
inline bool loadBenchTables(const char* who) {
  const char* dataDir = std::getenv("QUADRELLE_DATA_DIR");
  if (!dataDir || !*dataDir) {
    std::fprintf(stderr, "%s: QUADRELLE_DATA_DIR is not set\n", who);
    return false;
  }
  try {
    NullProgress progress;
    TableContext ctx{dataDir, progress};
    loadStandardTables(ctx);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", who, e.what());
    return false;
  }
  return true;
}

}  // namespace qd::bench
