#include "list/CubeMenu.h"

#include "cube/CubiCube.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/Ui.h"

namespace qd {

namespace {

ListEntry& popupEntry(CubeList& list) { return list.entry(list.popupIndex); }

}  // namespace

void TransformCube(CubeList& list, WholeCubeTransform transform) {
  ListEntry& e = popupEntry(list);
  const int g = static_cast<int>(transform);
  e.applyWholeCubeSymmetry(g);
  e.solverManeuver = transformManeuverText(e.solverManeuver, g);
  if (!isStatusText(e.optimalManeuver))
    e.optimalManeuver = transformManeuverText(e.optimalManeuver, g);
  list.modified = true;
  list.display().repaint();
}

bool InvertPermutation(CubeList& list) {
  const int index = list.popupIndex;
  ListEntry& e = popupEntry(list);
  if (hasUncolouredFacelet(e)) {
    list.ui().messageBox("Only a cube whose stickers all have colours can be inverted.", kListTitle,
                         MsgIcon::Warning, MsgButtons::Ok);
    return false;
  }
  CubiCube inverse(e);
  inverse.invert();
  ListEntry inverted(e);
  inverted.fromCubieCube(inverse);

  for (int i = 0; i < list.count(); ++i) {
    if (i == index || !list.isIsomorphicToEntry(inverted, i)) continue;
    const std::string question =
        "Cube " + std::to_string(i + 1) + " is isomorphic to the inverted cube. Proceed?";
    if (list.ui().messageBox(question, kListTitle, MsgIcon::Question, MsgButtons::YesNo) !=
        MsgAnswer::Yes)
      return false;
  }

  e.facelets = inverted.facelets;
  e.centerTwists = inverted.centerTwists;
  e.solverManeuver = e.inverseSolverManeuver();
  e.optimalManeuver = e.inverseOptimalManeuver();  // a status text stays as it is
  list.modified = true;
  list.display().repaint();
  return true;
}

void CopySolverToClipboard(CubeList& list) {
  list.ui().setClipboardText(bestSolvingManeuver(popupEntry(list)));
}

void CopyGeneratorToClipboard(CubeList& list) {
  list.ui().setClipboardText(invertManeuverText(bestSolvingManeuver(popupEntry(list))));
}

void RemovePopupCube(CubeList& list) { list.RemoveCube(list.popupIndex); }

void TransferCubeToFaceletEditor(CubeList& list) {
  const ListEntry& e = popupEntry(list);
  FaceletCube& editor = list.editorCube();
  editor.facelets = e.facelets;
  editor.centerTwists = e.centerTwists;
  list.display().faceletEditorChanged(true);
}

}  // namespace qd
