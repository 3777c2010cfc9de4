#include "list/SymmetryCommands.h"

#include <string>

#include "cube/CubiCube.h"
#include "cube/Symmetries.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/MainLoop.h"

namespace qd {

namespace {

constexpr int kPumpEvery = 1000;
constexpr char kAddingInverses[] = "Adding inverse cubes, press ESC to cancel... ";

bool sameParts(const CubiCube& x, const CornerCubes& c, const EdgeCubes& e, const CenterCubes& z,
               const SymmetryParts& parts) {
  return (!parts.corners || c == x.corners) && (!parts.edges || e == x.edges) &&
         (!parts.centers || z == x.centers);
}

bool complete(const CubiCube& c) {
  for (const CornerCubie& k : c.corners)
    if (k.c >= 8 || k.o > 2) return false;
  for (const EdgeCubie& k : c.edges)
    if (k.e >= 12 || k.o > 1) return false;
  return true;
}

}  // namespace

SymmetryParts entryParts(const FaceletCube& cube, int displayMask) {
  return {displayMask != 2, displayMask != 1, cube.centerTwistMode != 0};
}

uint64_t symmetrySet(const CubiCube& c, const SymmetryParts& parts) {
  uint64_t out = 0;
  for (int s = 0; s < kSymmetries; ++s) {
    CornerCubes sc;
    EdgeCubes se;
    CenterCubes sz;
    conjugateCorners(c.corners, s, sc);
    conjugateEdges(c.edges, s, se);
    conjugateCenters(c.centers, s, sz);
    if (sameParts(c, sc, se, sz, parts)) out |= uint64_t{1} << s;
  }
  return out;
}

uint64_t antiSymmetrySet(const CubiCube& c, const SymmetryParts& parts) {
  static const CubiCube identity;
  uint64_t out = 0;
  for (int s = 0; s < kSymmetries; ++s) {
    CornerCubes sc;
    EdgeCubes se;
    CenterCubes sz;
    conjugateCorners(c.corners, s, sc);
    conjugateEdges(c.edges, s, se);
    conjugateCenters(c.centers, s, sz);
    cornerMultiply(sc, c.corners, sc);
    edgeMultiply(se, c.edges, se);
    centerMultiply(sz, c.centers, sz);
    if (sameParts(identity, sc, se, sz, parts)) out |= uint64_t{1} << s;
  }
  return out;
}

std::optional<StandardOrientation> standardOrientation(const FaceletCube& cube) {
  const CubiCube c(cube);
  // A cube with undefined pieces has no symmetry group to name.
  if (!complete(c)) return std::nullopt;
  const SymmetryParts parts{true, true, cube.centerTwistMode != 0};
  const uint64_t sym = symmetrySet(c, parts);
  const uint64_t anti = antiSymmetrySet(c, parts);
  int k = -1, m = -1;
  for (int i = 0; i < kSymGroups && (k < 0 || m < 0); ++i) {
    if (k < 0 && symGroupSet[i] == sym) k = i;
    if (m < 0 && symGroupSet[i] == (sym | anti)) m = i;
  }
  if (k < 0 || m < 0) return std::nullopt;
  return StandardOrientation{k, m, anti};
}

void transformEntry(ListEntry& e, int g) {
  e.applyWholeCubeSymmetry(g);
  e.solverManeuver = transformManeuverText(e.solverManeuver, g);
  if (!isStatusText(e.optimalManeuver))
    e.optimalManeuver = transformManeuverText(e.optimalManeuver, g);
}

std::optional<StandardOrientation> orientationWalk(ListEntry& e) {
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (auto found = standardOrientation(e)) return found;
      transformEntry(e, 0);
    }
    transformEntry(e, 2);
  }
  return std::nullopt;
}

void ArrangeSelectedClick(CubeList& list) {
  bool changed = false;
  for (int i = 0; i < list.count(); ++i) {
    ListEntry& e = list.entry(i);
    if (!e.selected) continue;
    const Facelets before = e.facelets;
    orientationWalk(e);
    changed = changed || e.facelets != before;
  }
  if (changed) list.modified = true;
  list.display().repaint();
}

void AddSymmetryInfoforSelectedClick(CubeList& list) {
  bool named = false;
  for (int i = 0; i < list.count(); ++i) {
    ListEntry& e = list.entry(i);
    if (!e.selected) continue;
    ListEntry copy(e);
    const std::optional<StandardOrientation> found = orientationWalk(copy);
    if (!e.name.empty()) e.name += ", ";
    if (found) {
      e.name += symGroupName[found->k];
      if (found->antiSymmetries & 1)
        e.name += "{I}";
      else if (found->antiSymmetries != 0)
        e.name += "{" + std::string(symGroupName[found->m]) + "}";
    }
    named = true;
  }
  if (named) list.modified = true;
  list.display().repaint();
}

void AddAllInversesClick(CubeList& list) {
  list.setCaption(kAddingInverses + captionFor(list.currentFileName));
  const CubeList::LongOperation busy(list, "Adding the inverse cubes. Press ESC to cancel.");
  list.cancelRequested = false;
  const int n = list.count();
  for (int i = 0; i < n && i < list.count(); ++i) {
    if (i % kPumpEvery == 0) {
      list.loop().processPendingMessages();
      if (i >= list.count()) break;  // a handler may have shrunk the list
    }
    const ListEntry& source = list.entry(i);
    CubiCube cubie(source);
    // Only a cube whose pieces are all known has an inverse.
    if (hasUncolouredFacelet(source) || !complete(cubie)) continue;
    cubie.invert();
    FaceletCube inverse(source);
    inverse.fromCubieCube(cubie);
    const bool centers = source.centerTwistMode != 0;
    const std::string solver = source.inverseSolverManeuver();
    const std::string optimal = source.inverseOptimalManeuver();
    if (list.AddCube(inverse, false, false, false, 0, centers)) {
      ListEntry& added = list.entry(list.count() - 1);
      added.solverManeuver = solver;
      added.optimalManeuver = optimal;
      // The inverse shows the optimal maneuver only when there is one to show.
      added.optimal = !optimal.empty() && !isStatusText(optimal);
    }
    if (list.cancelRequested) break;
  }
  list.resetCaption();
  list.display().repaint();
}

}  // namespace qd
