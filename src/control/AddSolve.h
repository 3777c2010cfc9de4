// "Add and Solve" and "Add and Generate" of the facelet editor: repair and check the editor's
// cube, then add it to the list with a two-phase search started, or hand an incomplete cube to
// the incomplete-cube search.
#pragma once

#include <functional>

namespace qd {

class CubeList;
class FaceletCube;

enum class AddSolveOutcome {
  Repaired,          // inconsistent colours were removed; the user is to check the cube
  Incomplete,        // a corner or edge is partly coloured
  IncompleteSearch,  // undefined stickers: the incomplete-cube search was started
  Refused,           // the cube cannot be searched here (the message says why)
  Declined,          // the isomorphism question was answered No
  Added,             // added to the list, its search running
};

struct AddSolveContext {
  CubeList& list;
  FaceletCube& editor;
  // Repaints the facelet editor after the repair.
  std::function<void()> repaintEditor;
  // StartIncompleteSearch of the incomplete-cube window; empty while there is none, and the
  // cube is then refused with a message.
  std::function<void(FaceletCube&)> startIncompleteSearch;
};

// solve: "Add and Solve" (the list shows the solving maneuver); else "Add and Generate".
AddSolveOutcome ButtonAddSolveClick(AddSolveContext& ctx, bool solve);

}  // namespace qd
