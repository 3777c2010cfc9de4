// The pattern search proper: places the corner cubies one position at a time, then the edge
// cubies, and after every placement tests the faces the new cubie touches against the
// patterns, so that hopeless branches end early. Corner twists are checked before any edge is
// placed; flips and the two parities when the last edge is in. No thread and no allocation in
// the recursion; PatSearch runs this on a worker.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "cube/FaceCube.h"
#include "patterns/PatternSet.h"

namespace qd {

class PatternEnumerator {
 public:
  using Found = std::function<void(const FaceletCube&)>;
  using StopRequested = std::function<bool()>;

  // Branches of the first two corner positions (8 x 3 x 7 x 3), the unit of progress().
  static constexpr int kProgressSteps = 504;

  explicit PatternEnumerator(const PatternSet& set);

  // Calls found with every legal cube whose six faces match (the work cube, valid only during
  // the call). stop is asked at every step into the recursion; once it says yes the run ends.
  void run(const Found& found, const StopRequested& stop);

  // ---- while or after running (any thread) ----
  // 0 .. kProgressSteps: how much of the search tree is done.
  int progress() const { return progress_.load(std::memory_order_relaxed); }
  uint64_t cubesFound() const { return found_.load(std::memory_order_relaxed); }
  bool stopped() const { return stopped_; }

  // Whether face f of cube shows one of the patterns allowed there, over all nine facelets
  // (uncoloured ones ignored). For checking a cube from outside the search.
  bool faceMatches(const FaceletCube& cube, int face) const;

 private:
  bool matches(const uint8_t* face, int f, const uint8_t* cells, int cellCount) const;
  bool cornerFacesPass(int position) const;
  bool edgeFacesPass(int position) const;
  bool continuous(int position) const;
  void corners(int depth);
  void edges(int depth);
  bool stopHere();

  // Per face the distinct variants of the patterns allowed there, in the order they are tried.
  std::array<std::array<PatternCells, kPatternBoxes * kPatternVariants>, 6> variants_{};
  std::array<int, 6> variantCount_{};
  bool continuous_;

  FaceletCube work_;
  std::array<bool, 8> cornerUsed_{};
  std::array<bool, 12> edgeUsed_{};
  const Found* found_cb_ = nullptr;
  const StopRequested* stop_ = nullptr;
  bool stopped_ = false;
  int progressBase_ = 0;
  std::atomic<int> progress_{0};
  std::atomic<uint64_t> found_{0};
};

}  // namespace qd
