// The symmetry search's worker: a thread one step below normal priority that runs the
// enumeration and does everything that reads or changes the cube list on the main thread,
// waiting meanwhile: the corner-class test, the isomorphism test of a found cube and its
// adding. It keeps the class table, which records for each corner class that produced cubes
// the list position of its first cube; the table grows as the classes come. While the search
// object lives, the list refuses to remove entries, so the recorded positions stay valid.
#pragma once

#include <functional>
#include <vector>

#include "patterns/SymEnumerator.h"
#include "platform/Thread.h"

namespace qd {

class CubeList;

inline constexpr char kRemovalDuringSymmetrySearch[] =
    "Cubes cannot be removed while the symmetry search runs. Stop the search first.";

class SySearch final : public Thread {
 public:
  // The class table's first size; it grows beyond when more classes come.
  static constexpr int kInitialClassSlots = 2000;

  // added runs on the main thread after each cube the search added to list. classSlots: the
  // class table's first size.
  SySearch(MainLoop& loop, CubeList& list, const SymSearchSettings& settings, bool findGenerators,
           std::function<void()> added, int classSlots = kInitialClassSlots);
  ~SySearch() override;

  const SymEnumerator& enumerator() const { return enumerator_; }
  // Cubes added to the list by this run (main thread).
  int cubesAdded() const { return cubesAdded_; }
  // The class table and its counter (main thread, or after the end).
  const std::vector<int>& classTable() const { return classes_; }
  int classCounter() const { return classCounter_; }

 protected:
  void execute() override;

 private:
  // ---- main thread ----
  bool cornerClassKnown(const FaceletCube& work);
  bool isomorphicToFound(const FaceletCube& work);
  void add(const FaceletCube& work);
  // ---- worker ----
  void nextClassSlot();

  CubeList& list_;
  SymEnumerator enumerator_;
  bool findGenerators_;
  std::function<void()> added_;
  std::vector<int> classes_;
  int classCounter_ = 0;
  int cubesAdded_ = 0;
};

}  // namespace qd
