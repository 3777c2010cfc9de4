#include "control/Statistics.h"

#include <array>
#include <cstdio>

#include "cube/CubiCube.h"
#include "cube/Symmetries.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"

namespace qd {

namespace {

constexpr int kMaxLength = 30;
constexpr char kSeparator[] = "---------------------------------------------------------------";

bool isFaceLetter(char c) {
  return c == 'U' || c == 'R' || c == 'F' || c == 'D' || c == 'L' || c == 'B';
}

// Counts per length 0..30, and one slot for everything longer.
struct LengthTable {
  std::array<int, kMaxLength + 1> count{};
  int longer = 0;
  void add(int moves) {
    if (moves > kMaxLength)
      ++longer;
    else
      ++count[moves];
  }
  int sum(int from) const {
    int s = longer;
    for (int d = from; d <= kMaxLength; ++d) s += count[d];
    return s;
  }
};

std::string formatLine(const char* format, int length, int count) {
  char line[64];
  std::snprintf(line, sizeof line, format, length, count);
  return line;
}

std::string longerLine(const char* label, int count) {
  char line[64];
  std::snprintf(line, sizeof line, "%s: %6d", label, count);
  return line;
}

bool identityCorners(const CornerCubes& c) {
  for (int i = 0; i < 8; ++i)
    if (c[i].c != i || c[i].o != 0) return false;
  return true;
}

bool identityEdges(const EdgeCubes& e) {
  for (int i = 0; i < 12; ++i)
    if (e[i].e != i || e[i].o != 0) return false;
  return true;
}

bool identityCenters(const CenterCubes& c) {
  for (int i = 0; i < 6; ++i)
    if (c[i].c != i || c[i].o != 0) return false;
  return true;
}

bool definedCorners(const CornerCubes& c) {
  for (const CornerCubie& x : c)
    if (x.c >= 8 || x.o >= 3) return false;
  return true;
}

bool definedEdges(const EdgeCubes& e) {
  for (const EdgeCubie& x : e)
    if (x.e >= 12 || x.o >= 2) return false;
  return true;
}

}  // namespace

int countMoves(std::string_view maneuver) {
  int moves = 0;
  for (size_t i = 0; i < maneuver.size() && maneuver[i] != '/'; ++i) {
    if (!isFaceLetter(maneuver[i])) continue;
    const bool slice =
        i + 1 < maneuver.size() && (maneuver[i + 1] == 'a' || maneuver[i + 1] == 's');
    moves += slice ? 2 : 1;
  }
  return moves;
}

bool isAntisymmetric(const ListEntry& entry) {
  const bool corners = entry.placement.displayMask != 2;
  const bool edges = entry.placement.displayMask != 1;
  const bool centers = entry.centerTwistMode != 0;
  const CubiCube cube(entry);
  if (corners && !definedCorners(cube.corners)) return false;
  if (edges && !definedEdges(cube.edges)) return false;
  for (int s = 0; s < kSymmetries; ++s) {
    if (corners) {
      CornerCubes c;
      conjugateCorners(cube.corners, s, c);
      cornerMultiply(c, cube.corners, c);
      if (!identityCorners(c)) continue;
    }
    if (edges) {
      EdgeCubes e;
      conjugateEdges(cube.edges, s, e);
      edgeMultiply(e, cube.edges, e);
      if (!identityEdges(e)) continue;
    }
    if (centers) {
      CenterCubes c;
      conjugateCenters(cube.centers, s, c);
      centerMultiply(c, cube.centers, c);
      if (!identityCenters(c)) continue;
    }
    return true;
  }
  return false;
}

std::vector<std::string> GenerateStatistics(const CubeList& list) {
  LengthTable optimal;
  LengthTable twoPhase;
  int antisymmetric = 0;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (e.optimalManeuver.find("*)") != std::string::npos)
      optimal.add(countMoves(e.optimalManeuver));
    else
      twoPhase.add(countMoves(e.solverManeuver));
    if (isAntisymmetric(e)) ++antisymmetric;
  }

  std::vector<std::string> lines;
  lines.push_back("Number of Cubes: " + std::to_string(list.count()));
  lines.push_back("Cubes not solved yet: " + std::to_string(twoPhase.count[0]));
  lines.push_back(kSeparator);
  lines.push_back("Cubes solved optimally: " + std::to_string(optimal.sum(0)));
  lines.emplace_back();
  for (int d = 0; d <= kMaxLength; ++d)
    if (optimal.count[d] > 0) lines.push_back(formatLine("%2df*: %6d", d, optimal.count[d]));
  if (optimal.longer > 0) lines.push_back(longerLine("more than 30f*", optimal.longer));
  lines.push_back(kSeparator);
  lines.push_back("Cubes solved with Two-Phase-Algorithm: " + std::to_string(twoPhase.sum(1)));
  lines.emplace_back();
  for (int d = 1; d <= kMaxLength; ++d)
    if (twoPhase.count[d] > 0) lines.push_back(formatLine("%2df: %6d", d, twoPhase.count[d]));
  if (twoPhase.longer > 0) lines.push_back(longerLine("more than 30f", twoPhase.longer));
  lines.push_back(kSeparator);
  lines.push_back("Cubes with antisymmetry: " + std::to_string(antisymmetric));
  lines.push_back(kSeparator);
  return lines;
}

}  // namespace qd
