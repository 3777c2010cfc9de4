#include "list/RowCommands.h"

#include "cube/CubeDefs.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "list/SearchDrivers.h"
#include "platform/Messages.h"
#include "platform/Ui.h"

namespace qd {

void ToggleSearch(CubeList& list, int index) {
  FaceletCube& e = list.entry(index);
  Ui& ui = list.ui();
  if (hasUncolouredFacelet(e)) {
    ui.messageBox(std::string(messageText(Message::kIncompleteCube)), kListTitle, MsgIcon::Warning,
                  MsgButtons::Ok);
    return;
  }
  SearchDrivers& drivers = list.drivers();

  if (e.running) {
    // Only a request: the searches' end handlers clear `running`.
    if (e.optimal) {
      if (drivers.hasOptimal(e)) drivers.stopOptimal(e);
      e.stopTime = list.clock();
    } else if (drivers.hasTwoPhase(e)) {
      drivers.stopTwoPhase(e);
    }
    list.display().setRunGlyph(index, false);
    return;
  }

  if (e.optimal && e.optimalManeuver.find('*') != std::string::npos &&
      ui.messageBox(std::string(messageText(Message::kAlreadyOptimal)), kListTitle,
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  if (e.optimal) {
    if (drivers.hasOptimal(e)) {
      e.stoppedTotal += list.clock() - e.stopTime;
    } else {
      e.optimalSavedFacelets = e.facelets;
      drivers.createOptimal(e);
      e.startTime = list.clock();
      e.stoppedTotal = 0;
    }
    drivers.startOrResumeOptimal(e);
  } else {
    if (!drivers.hasTwoPhase(e)) {
      e.savedFacelets = e.facelets;
      drivers.createTwoPhase(e);
    }
    if (drivers.twoPhaseExhausted(e)) {
      ui.messageBox(std::string(messageText(Message::kNoBetterSolution)), kListTitle,
                    MsgIcon::Information, MsgButtons::Ok);
      return;
    }
    drivers.startTwoPhasePass(e);
  }
  e.running = true;
  list.display().setRunGlyph(index, true);
}

void ToggleSolverShown(CubeList& list, int index) {
  FaceletCube& e = list.entry(index);
  e.showSolver = !e.showSolver;
  list.display().repaint();
}

bool SetOptimal(CubeList& list, int index, bool on) {
  FaceletCube& e = list.entry(index);
  if (!on && isProvenOptimal(e)) {
    e.optimal = true;
  } else {
    e.optimal = on;
    if (list.searchDriversConnected()) {
      SearchDrivers& drivers = list.drivers();
      if (!on && drivers.hasOptimal(e)) drivers.stopOptimal(e);
      if (on && drivers.hasTwoPhase(e)) drivers.stopTwoPhase(e);
    }
  }
  list.display().repaint();
  return e.optimal;
}

void SetName(CubeList& list, int index, const std::string& name) {
  FaceletCube& e = list.entry(index);
  if (e.name == name) return;
  e.name = name;
  list.modified = true;
}

}  // namespace qd
