#include "list/EntrySearch.h"

#include "cube/FaceCube.h"
#include "list/CubeList.h"
#include "list/SearchDrivers.h"

namespace qd {

EntryStart startEntrySearch(CubeList& list, int index, Solver solver) {
  FaceletCube& e = list.entry(index);
  SearchDrivers& drivers = list.drivers();
  e.optimal = solver == Solver::Optimal;
  if (e.optimal) {
    if (drivers.hasOptimal(e)) {
      // Every stop and every end of the search stamps stopTime.
      e.stoppedTotal += list.clock() - e.stopTime;
      drivers.startOrResumeOptimal(e);
    } else {
      e.optimalSavedFacelets = e.facelets;
      drivers.createOptimal(e);
      e.startTime = list.clock();
      e.stoppedTotal = 0;
      drivers.startOrResumeOptimal(e);
    }
  } else {
    if (!drivers.hasTwoPhase(e)) {
      e.savedFacelets = e.facelets;
      drivers.createTwoPhase(e);
    }
    if (drivers.twoPhaseExhausted(e)) return EntryStart::Exhausted;
    drivers.startTwoPhasePass(e);
  }
  e.running = true;
  list.display().setRunGlyph(index, true);
  return EntryStart::Started;
}

void pauseOptimalSearch(CubeList& list, int index) {
  FaceletCube& e = list.entry(index);
  SearchDrivers& drivers = list.drivers();
  if (!drivers.hasOptimal(e)) return;
  drivers.stopOptimal(e);
  e.stopTime = list.clock();
}

void stopEntrySearch(CubeList& list, int index) {
  FaceletCube& e = list.entry(index);
  SearchDrivers& drivers = list.drivers();
  if (e.optimal) {
    pauseOptimalSearch(list, index);
  } else if (drivers.hasTwoPhase(e)) {
    drivers.stopTwoPhase(e);
  }
  list.display().setRunGlyph(index, false);
}

}  // namespace qd
