// The solvers behind the main window's cube list: TripleSearch for the two-phase algorithm and
// OptimalSearch for the optimal solver, created on demand per entry and kept in the entry's
// tripleSearch and optimalSearch fields. This object also knows every search it made, so the
// next-pass message can be matched to a live search and never to a freed one.
// Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "control/OptimalProgress.h"
#include "list/SearchDrivers.h"

namespace qd {

class CubeList;
class MainLoop;
class TripleSearch;
struct Options;

class ListSearchDrivers final : public SearchDrivers, public OptimalThreads {
 public:
  // Connects itself to the list. The searches it makes read `options`, which must outlive it.
  ListSearchDrivers(CubeList& list, MainLoop& loop, const Options& options);
  ListSearchDrivers(const ListSearchDrivers&) = delete;
  ListSearchDrivers& operator=(const ListSearchDrivers&) = delete;
  // Frees the searches still there (waiting for their threads) and disconnects from the list.
  ~ListSearchDrivers() override;

  bool hasTwoPhase(const ListEntry& entry) const override;
  // std::invalid_argument, with the reason, for a cube the search cannot take (incomplete or
  // not a position of the real cube), std::runtime_error while the tables are not loaded;
  // nothing is created then.
  void createTwoPhase(ListEntry& entry) override;
  bool twoPhaseExhausted(const ListEntry& entry) const override;
  // Exceptions of the search (a cube it does not handle) reach the caller; nothing runs then.
  void startTwoPhasePass(ListEntry& entry) override;
  void stopTwoPhase(ListEntry& entry) override;
  void finishTwoPhase(ListEntry& entry) override;

  // Whether this build has the optimal solver; without it createOptimal refuses.
  static bool optimalAvailable();
  bool hasOptimal(const ListEntry& entry) const override;
  void createOptimal(ListEntry& entry) override;
  void startOrResumeOptimal(ListEntry& entry) override;
  void stopOptimal(ListEntry& entry) override;
  // Starts take "Threads per optimal search" for several searches while set, else for one.
  void setSeveralOptimal(bool several) override { severalOptimal_ = several; }

  // The progress message's view of the entry's current optimal thread.
  std::optional<OptimalThreadView> threadOf(const ListEntry& entry, intptr_t thread,
                                            int record) const override;

  void freeSearches(ListEntry& entry) override;

  // Told whenever a solve is over (the last pass of a two-phase solve, or an optimal search
  // ended), after the entry's running flag is cleared: a search thread is free again.
  std::function<void(ListEntry&)> onSolveOver;
  // Told after onSolveOver when a two-phase solve ended by itself longer than stopAt
  // (TripleSearch::stopAtMissed), with the entry's index.
  std::function<void(ListEntry&, int index)> onStopAtMissed;
  // Told after a search has written a better maneuver and so marked the list modified: the
  // window title shows the mark without any action of the user.
  std::function<void()> onListModified;

  // MsgNextPass: the next pass of the search in lParam. A search this object does not know (or
  // no longer has) is left alone and false returned. When the user stopped the solve while
  // the message was on its way, the solve ends here instead.
  bool NextPass(intptr_t lParam);

 private:
  static void checkTablesReady();
  // The entry's row, or -1 when it is no longer in the list.
  int indexOf(const ListEntry& entry) const;
  void solveOver(ListEntry& entry);
  void listModified();

  CubeList& list_;
  MainLoop& loop_;
  const Options& options_;
  std::unordered_map<const TripleSearch*, ListEntry*> twoPhase_;
  // Searches asked to stop between two passes: their next pass must not start.
  std::unordered_set<const TripleSearch*> stopBetweenPasses_;
  bool severalOptimal_ = false;
};

}  // namespace qd
