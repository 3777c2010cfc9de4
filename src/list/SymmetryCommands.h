// The list commands that work with the cube's symmetries: "Arrange Selected Symmetric Cubes"
// turns each selected cube so that its symmetry group is one of the named representative
// subgroups; "Add Symmetry Info for Selected Cubes" appends the name of that group (and of the
// group of its symmetries and anti-symmetries together) to the cube's name; "Add all
// Nonisomorphic Inverse Cubes" adds the inverse of every cube unless the list has an
// isomorphic one. Also the symmetry and anti-symmetry sets these and the symmetry editor use.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

namespace qd {

class CubeList;
class CubiCube;
class FaceletCube;
class ListEntry;

// Which parts of a cube count when it is compared with its images.
struct SymmetryParts {
  bool corners = true;
  bool edges = true;
  bool centers = false;
};
// The parts of a list entry: corners unless its display mask draws them free (2), edges
// unless it draws those free (1), centres when it uses centre twists.
SymmetryParts entryParts(const FaceletCube& cube, int displayMask);

// The symmetries s with S c S^-1 = c, and those with S c S^-1 = c^-1 (the identity among them
// when c is its own inverse), bit s for symmetry s. c must be complete (no undefined piece).
uint64_t symmetrySet(const CubiCube& c, const SymmetryParts& parts);
uint64_t antiSymmetrySet(const CubiCube& c, const SymmetryParts& parts);

// The first named subgroups k (symmetries) and m (symmetries and anti-symmetries) that the
// cube's sets equal, when both exist.
struct StandardOrientation {
  int k;
  int m;
  uint64_t antiSymmetries;
};
std::optional<StandardOrientation> standardOrientation(const FaceletCube& cube);

// The whole-cube transformation g (0: 1/3 about URF, 1: 1/2 about FB, 2: 1/4 about UD,
// 3: reflection at RL) of an entry and of its maneuvers; a status text stays as it is.
void transformEntry(ListEntry& e, int g);

// Turns the entry through its twelve orientations (three about the URF corner, four times a
// quarter about U-D) until one passes the standard orientation test; stays where it started
// when none does. Returns the test's result there.
std::optional<StandardOrientation> orientationWalk(ListEntry& e);

void ArrangeSelectedClick(CubeList& list);
void AddSymmetryInfoforSelectedClick(CubeList& list);
void AddAllInversesClick(CubeList& list);

}  // namespace qd
