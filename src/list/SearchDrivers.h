// How the cube list reaches the solvers of its entries. The list decides when a search starts,
// stops or goes; the drivers (TripleSearch for the two-phase solver, OptimalSearch for the
// optimal one) do the work and keep their objects in the entry's tripleSearch and
// optimalSearch fields. The main window connects the real drivers; tests connect a recorder.
// Everything here runs on the main thread.
#pragma once

namespace qd {

class ListEntry;

class SearchDrivers {
 public:
  virtual ~SearchDrivers() = default;

  // ---- two-phase solver ----
  virtual bool hasTwoPhase(const ListEntry& entry) const = 0;
  // Creates the entry's two-phase search object; the list has copied savedFacelets already.
  virtual void createTwoPhase(ListEntry& entry) = 0;
  // True when the object's length bound has dropped below zero: nothing shorter can exist.
  virtual bool twoPhaseExhausted(const ListEntry& entry) const = 0;
  virtual void startTwoPhasePass(ListEntry& entry) = 0;
  // A request: the threads stop at their next poll and report through the main loop.
  virtual void stopTwoPhase(ListEntry& entry) = 0;
  // The same, and the solve is over for good: its search buffers are freed once its threads
  // have ended, instead of being kept to go on where it stopped.
  virtual void finishTwoPhase(ListEntry& entry) { stopTwoPhase(entry); }

  // ---- optimal solver ----
  virtual bool hasOptimal(const ListEntry& entry) const = 0;
  // Creates the entry's optimal search object; the list has copied optimalSavedFacelets.
  virtual void createOptimal(ListEntry& entry) = 0;
  virtual void startOrResumeOptimal(ListEntry& entry) = 0;
  virtual void stopOptimal(ListEntry& entry) = 0;
  // While set, the optimal searches started are among several started together (the autorun,
  // the start for selected cubes), which share the cores rather than take them all.
  virtual void setSeveralOptimal(bool several) { (void)several; }

  // Frees both search objects of the entry with the threads and coordinate cubes they own.
  // Called only after the searches were asked to stop and their messages were handled.
  virtual void freeSearches(ListEntry& entry) = 0;
};

// Marks the optimal searches started while it lives as several started together (or not).
class SeveralOptimalSearches {
 public:
  SeveralOptimalSearches(SearchDrivers& drivers, bool several) : drivers_(drivers) {
    drivers_.setSeveralOptimal(several);
  }
  ~SeveralOptimalSearches() { drivers_.setSeveralOptimal(false); }
  SeveralOptimalSearches(const SeveralOptimalSearches&) = delete;
  SeveralOptimalSearches& operator=(const SeveralOptimalSearches&) = delete;

 private:
  SearchDrivers& drivers_;
};

}  // namespace qd
