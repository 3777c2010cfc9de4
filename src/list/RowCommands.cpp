#include "list/RowCommands.h"

#include "cube/CubeDefs.h"
#include "list/CubeList.h"
#include "list/EntrySearch.h"
#include "list/ListEntry.h"
#include "list/SearchDrivers.h"
#include "platform/Messages.h"
#include "platform/Ui.h"

namespace qd {

void ToggleSearch(CubeList& list, int index) {
  ListEntry& e = list.entry(index);
  Ui& ui = list.ui();
  if (hasUncolouredFacelet(e)) {
    ui.messageBox(std::string(messageText(Message::kIncompleteCube)), kListTitle, MsgIcon::Warning,
                  MsgButtons::Ok);
    return;
  }
  list.drivers();  // std::logic_error, before any question, when no solver is connected

  if (e.running) {
    // Only a request: the searches' end handlers clear `running`.
    stopEntrySearch(list, index);
    return;
  }

  if (e.optimal && e.optimalManeuver.find('*') != std::string::npos &&
      ui.messageBox(std::string(messageText(Message::kAlreadyOptimal)), kListTitle,
                    MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  if (startEntrySearch(list, index, e.optimal ? Solver::Optimal : Solver::TwoPhase) ==
      EntryStart::Exhausted)
    ui.messageBox(std::string(messageText(Message::kNoBetterSolution)), kListTitle,
                  MsgIcon::Information, MsgButtons::Ok);
}

void ToggleSolverShown(CubeList& list, int index) {
  ListEntry& e = list.entry(index);
  e.showSolver = !e.showSolver;
  list.display().repaint();
}

bool SetOptimal(CubeList& list, int index, bool on) {
  ListEntry& e = list.entry(index);
  if (!on && isProvenOptimal(e)) {
    e.optimal = true;
  } else {
    e.optimal = on;
    if (list.searchDriversConnected()) {
      SearchDrivers& drivers = list.drivers();
      if (!on) pauseOptimalSearch(list, index);
      if (on && drivers.hasTwoPhase(e)) drivers.stopTwoPhase(e);
    }
  }
  list.display().repaint();
  return e.optimal;
}

void SetName(CubeList& list, int index, const std::string& name) {
  ListEntry& e = list.entry(index);
  if (e.name == name) return;
  e.name = name;
  list.modified = true;
}

}  // namespace qd
