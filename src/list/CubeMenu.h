// The cube menu (right click on an entry). Every command acts on the entry the menu was opened
// on, the list's popupIndex; std::out_of_range when that entry no longer exists.
#pragma once

namespace qd {

class CubeList;

// The whole-cube transformations, numbered as applyWholeCubeSymmetry takes them.
enum class WholeCubeTransform {
  RotateUrfCorner = 0,  // "Rotate 1/3 about URF-corner"
  RotateFbAxis = 1,     // "Rotate 1/2 about FB-axis"
  RotateUdAxis = 2,     // "Rotate 1/4 about UD-axis"
  ReflectRlPlane = 3,   // "Reflect at RL-plane"
};

// Turns or reflects the cube and its maneuvers alike; lengths and name stay.
void TransformCube(CubeList& list, WholeCubeTransform transform);
// "Invert Permutation": the entry becomes its inverse, with inverted maneuvers. Asks about
// every other entry the inverse is isomorphic to; false when a question is not answered Yes
// (nothing changes then) or when the cube has undefined stickers.
bool InvertPermutation(CubeList& list);
void CopySolverToClipboard(CubeList& list);
void CopyGeneratorToClipboard(CubeList& list);
void RemovePopupCube(CubeList& list);
void TransferCubeToFaceletEditor(CubeList& list);

}  // namespace qd
