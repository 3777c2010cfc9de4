/*
 * Decides whether the main window may close and then tears the program down. The query goes
 * through its checks in a fixed order and the first that applies gives the answer, so the plain
 * quit question appears only for an unmodified list. FormClose does the releasing and asks
 * nothing; hooks left empty are skipped.
 */
#include "control/Closing.h"

#include "cube/CubeDefs.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "platform/Messages.h"
#include "platform/Ui.h"
#include "tables/StandardTables.h"

namespace qd {

bool FormCloseQuery(CubeList& list, bool busy, const CloseHooks& hooks) {
  Ui& ui = list.ui();
  if (busy) {
    ui.messageBox(std::string(messageText(Message::kBusy)), "", MsgIcon::Warning, MsgButtons::Ok);
    return false;
  }
  if (hooks.captureRunning && hooks.captureRunning()) {
    ui.messageBox("Please close the " + hooks.webCamCaption + " Window before closing Quadrelle.",
                  "", MsgIcon::Warning, MsgButtons::Ok);
    return false;
  }
  if (list.modified) {
    switch (ui.messageBox(std::string(messageText(Message::kSaveBeforeExit)), "", MsgIcon::Question,
                          MsgButtons::YesNoCancel)) {
      case MsgAnswer::Yes:
        // Closing after a save that failed or was cancelled would lose the cubes.
        return hooks.saveList ? hooks.saveList(list) : SaveManeuvers(list);
      case MsgAnswer::No:
        return true;
      // Cancel, or any answer other than Yes and No, keeps the window open.
      default:
        return false;
    }
  }
  return ui.messageBox(std::string(messageText(Message::kReallyQuit)), "", MsgIcon::Question,
                       MsgButtons::YesNo) == MsgAnswer::Yes;
}

void FormClose(CubeList& list, const CloseHooks& hooks) {
  if (hooks.closeHelpWindows) hooks.closeHelpWindows();
  // The list goes before the tables are freed, because its searches read them.
  list.CloseList();
  if (hooks.closeServerSocket) hooks.closeServerSocket();
  freeStandardTables();
  if (hooks.freeLargeTables) hooks.freeLargeTables();
  if (hooks.closeWebCam) hooks.closeWebCam();
}

}  // namespace qd
