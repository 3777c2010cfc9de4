/*
 * Connects the symmetry enumeration to the cube list. The worker runs the enumerator, whose hooks
 * hand each list access to the main thread and wait for it. A corner class seen before is skipped;
 * otherwise a slot is made ready for it, and the first cube it adds records its list index there.
 * Later isomorphism tests use these indices to find the stretch of the list to compare.
 */
#include "patterns/SySearch.h"

#include <algorithm>
#include <utility>

#include "list/CubeList.h"

namespace qd {

SySearch::SySearch(MainLoop& loop, CubeList& list, const SymSearchSettings& settings,
                   bool findGenerators, std::function<void()> added, int classSlots)
    : Thread(loop),
      list_(list),
      enumerator_(settings),
      findGenerators_(findGenerators),
      added_(std::move(added)),
      classes_(std::max(classSlots, 1), -1) {
  list_.removalRefusal = kRemovalDuringSymmetrySearch;
}

SySearch::~SySearch() {
  // The worker must have ended before the refusal is lifted and the members its hooks use are
  // destroyed.
  terminateAndWait();
  list_.removalRefusal.clear();
}

void SySearch::execute() {
  SymEnumerator::Hooks hooks;
  hooks.cornerClassKnown = [this](const FaceletCube& work) {
    bool known = false;
    // The work cube does not change while the main thread reads it: this thread waits.
    synchronize([&] { known = !terminated() && cornerClassKnown(work); });
    return known;
  };
  hooks.edgeStageStarts = [this] { nextClassSlot(); };
  hooks.found = [this](const FaceletCube& work) {
    synchronize([&] {
      if (terminated()) return;
      if (enumerator_.settings().allowIsomorphics || !isomorphicToFound(work)) add(work);
    });
  };
  hooks.stop = [this] { return terminated(); };
  enumerator_.run(hooks);
}

void SySearch::nextClassSlot() {
  // A slot is taken once its class has given a cube; until then the next class reuses it.
  if (classes_[classCounter_] == -1) return;
  ++classCounter_;
  // Doubling keeps classes_[classCounter_] a valid index, and the new slots hold -1, meaning no
  // cube yet.
  if (classCounter_ >= static_cast<int>(classes_.size())) classes_.resize(classes_.size() * 2, -1);
}

bool SySearch::cornerClassKnown(const FaceletCube& work) {
  FaceletCube probe(work);
  const bool withInverse = list_.options.isomorphyIncludesInversion;
  const SymSet normalizer = enumerator_.settings().normalizer;
  for (int i = 0; i <= classCounter_; ++i) {
    const int first = classes_[i];
    if (first < 0 || first >= list_.count()) continue;
    if (probe.IsIsomorphic(list_.entry(first), true, withInverse, normalizer)) return true;
  }
  return false;
}

bool SySearch::isomorphicToFound(const FaceletCube& work) {
  FaceletCube probe(work);
  const bool withInverse = list_.options.isomorphyIncludesInversion;
  for (int i = 0; i <= classCounter_; ++i) {
    const int first = classes_[i];
    if (first < 0 || first >= list_.count()) continue;
    if (!probe.IsIsomorphic(list_.entry(first), true, withInverse)) continue;
    // A class's cubes run from its first index to the next class's first, or to the list's end.
    // With slots 0, 4, -1 and seven entries, the first class covers 0 to 3 and the second 4 to 6.
    const int next = i < classCounter_ ? classes_[i + 1] : -1;
    const int end = next >= 0 && next <= list_.count() ? next : list_.count();
    for (int k = first; k < end; ++k)
      if (list_.isIsomorphicToEntry(probe, k)) return true;
  }
  return false;
}

void SySearch::add(const FaceletCube& work) {
  // Both list settings are switched off just for this one call and put back on the normal path and
  // on an exception alike.
  const bool check = std::exchange(list_.isomorphismCheck, false);
  // A full list is not cleaned up for the web server while a search fills it.
  std::function<void(CubeList&)> cleanup = std::exchange(list_.webServerCleanup, nullptr);
  const int index = list_.count();
  bool addedNow = false;
  try {
    addedNow = list_.AddCube(work, false, findGenerators_, false,
                             parityMode(enumerator_.settings().mode), false);
  } catch (...) {
    list_.isomorphismCheck = check;
    list_.webServerCleanup = std::move(cleanup);
    throw;
  }
  list_.isomorphismCheck = check;
  list_.webServerCleanup = std::move(cleanup);
  if (!addedNow) return;
  // Only the first cube of a class claims the slot. With isomorphics allowed it stays -1, so
  // nextClassSlot never moves on.
  if (!enumerator_.settings().allowIsomorphics && classes_[classCounter_] == -1)
    classes_[classCounter_] = index;
  ++cubesAdded_;
  if (added_) added_();
}

}  // namespace qd
