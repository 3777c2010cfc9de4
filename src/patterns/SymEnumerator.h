// The symmetry search proper: builds a cube cubie by cubie, corners first, and fills in every
// entry that the asked symmetries H (S c S^-1 = c) and anti-symmetries A (S c S^-1 = c^-1)
// force from the one just chosen, so each free choice is made once per orbit. Faces showing
// too many colours end a branch early. No thread and no allocation in the recursion; SySearch
// runs this on a worker and does the list work on the main thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "cube/FaceCube.h"
#include "cube/Symmetries.h"
#include "patterns/SymmetryTypes.h"

namespace qd {

// Which pieces move and with which parity.
enum class SymPermMode : uint8_t {
  FullCube,     // "Full Cube": corners and edges, even parity
  EdgesEven,    // "Edges Even": corners solved
  CornersEven,  // "Corners Even": edges solved
  EdgesOdd,     // "Edges Odd": corners solved, odd edge permutation
  CornersOdd,   // "Corners Odd": edges solved, odd corner permutation
};

// 0, or 1 for "Corners Odd" (edges drawn free), 2 for "Edges Odd" (corners drawn free): the
// display mask of the cubes found.
int parityMode(SymPermMode mode);

struct SymSearchSettings {
  SymSet h = 1;                 // the symmetries the cube must have; the identity is always in
  SymSet a = 0;                 // the symmetries that map it to its inverse (0 in A: self-inverse)
  SymSet normalizer = 1;        // for the corner-class test
  uint8_t colorCounts = 0b110;  // bit n: n colours allowed on a face (1..6); none means {1}
  SymPermMode mode = SymPermMode::FullCube;
  bool exact = true;           // "Exactly this Symmetry"
  bool noSelfInverse = false;  // "No Selfinverse"
  bool allowIsomorphics = false;
  bool continuous = false;  // with "Full Cube" only
};

class SymEnumerator {
 public:
  struct Hooks {
    // All corners are placed and twisted right: true when this corner configuration is a
    // normalizer image of one done before (not asked with isomorphics allowed).
    std::function<bool(const FaceletCube&)> cornerClassKnown;
    // The edge stage of a corner configuration begins.
    std::function<void()> edgeStageStarts;
    // A cube that passed every test (the work cube, valid only during the call).
    std::function<void(const FaceletCube&)> found;
    // Asked at every step into the recursion; once it says yes the run ends.
    std::function<bool()> stop;
  };

  // Branches at the first corner position (8 cubies x 3 twists), the unit of progress().
  static constexpr int kProgressSteps = 24;

  explicit SymEnumerator(const SymSearchSettings& settings);

  void run(const Hooks& hooks);

  // ---- while or after running (any thread) ----
  int progress() const { return progress_.load(std::memory_order_relaxed); }
  uint64_t cubesFound() const { return found_.load(std::memory_order_relaxed); }
  bool stopped() const { return stopped_; }
  const SymSearchSettings& settings() const { return settings_; }

 private:
  // One symmetry of H or A as the propagation uses it.
  struct Rule {
    bool anti;
    std::array<uint8_t, 8> cPerm, cOri, cOriInv;
    std::array<uint8_t, 12> ePerm, eOri, eOriInv;
  };

  bool placeCorner(int pos, int cubie, int ori);
  void clearCorner(int pos);
  bool placeEdge(int pos, int cubie, int ori);
  void clearEdge(int pos);
  bool propagateCorner(int x, int y, int o);
  bool propagateEdge(int x, int y, int o);
  void undoTo(int mark);
  bool colorsWithinMax() const;
  bool colorsAllowed() const;
  void corners(int x);
  void edges(int x);
  bool endTest();
  void writeCorners();
  bool writeCube();
  bool stopHere();

  SymSearchSettings settings_;
  std::array<Rule, kSymmetries> rules_{};
  int ruleCount_ = 0;
  uint8_t allowedCounts_ = 0;
  int maxColors_ = 1;

  // The partial cube: cubie 8 / 12 means empty.
  std::array<uint8_t, 8> cc_{}, co_{};
  std::array<uint8_t, 12> ec_{}, eo_{};
  std::array<bool, 8> cornerUsed_{};
  std::array<bool, 12> edgeUsed_{};
  // Stickers of colour c on face f, the centre included, and distinct colours per face.
  std::array<std::array<uint8_t, 6>, 6> colorCount_{};
  std::array<uint8_t, 6> distinct_{};
  // Positions written by propagation (edges as 8 + position), undone in reverse.
  std::array<uint8_t, 64> undo_{};
  int undoTop_ = 0;

  FaceletCube work_;
  const Hooks* hooks_ = nullptr;
  bool stopped_ = false;
  std::atomic<int> progress_{0};
  std::atomic<uint64_t> found_{0};
};

}  // namespace qd
