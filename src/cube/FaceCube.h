// The cube as the user sees it: 54 stickers plus a twist per centre. It is what the facelet
// editor edits, what the cube list holds (an entry is a FaceletCube with the list fields below),
// what is drawn, and what maneuver text describes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cube/ManeuverText.h"  // the notation the texts below are written in

namespace qd {

class Canvas;
class Ui;
class CubiCube;
class TripleSearch;
class OptimalSearch;

constexpr int kFacelets = 54;
using Facelets = std::array<uint8_t, kFacelets>;

// Sticker values besides the colours 0..5.
constexpr uint8_t kFreeFacelet = 6;     // undefined (empty) sticker
constexpr uint8_t kHatched = 7;         // 7..12: colour + 7, piece known, orientation not
constexpr uint8_t kMarkerFacelet = 13;  // piece undefined, this sticker has its reference colour

// Every one of the 48 symmetries (bit s = symmetry s).
constexpr uint64_t kAllSymmetries = (uint64_t{1} << 48) - 1;

// The colours of U, R, F, D, L, B and the free colour (index 6), as 0x00BBGGRR. Filled from
// the configuration at start-up; the defaults are the usual Western scheme.
constexpr int kFreeColorIndex = 6;
extern std::array<uint32_t, 7> colorScheme;

class FaceletCube {
 public:
  // The solved cube.
  explicit FaceletCube(Canvas* canvas = nullptr);
  // A copy of source's cube and texts, drawn with the given values.
  FaceletCube(const FaceletCube& source, Canvas* canvas, int left, int top, int faceletSize,
              int displayMask);
  // As above, but the centre twists count and are taken from twists.
  FaceletCube(const FaceletCube& source, Canvas* canvas, int left, int top, int faceletSize,
              int displayMask, const std::array<uint8_t, 6>& twists);
  // The cube of one line of a maneuver file, with its list fields: readManeuverLine (Notation.h).
  explicit FaceletCube(std::string_view text, Canvas* canvas = nullptr);

  // The facelet-line form: twenty blank-separated groups of sticker letters (either case),
  // twelve pairs then eight triples. A letter is a face letter, each face at most eight times,
  // or "N" for a sticker without colour (as the maneuver files write it); with no "N", each of
  // U, R, F, D, L, B is there eight times.
  static bool isFaceletLine(std::string_view text);
  // Colours the 48 non-centre stickers from the sticker letters of text (either case; "N"
  // leaves a sticker without colour), in the order of the facelet line; other characters are
  // skipped.
  void setFaceletLetters(std::string_view text);
  // Turns the cube by the moves of a maneuver text (its comment is no move); returns the
  // number of moves.
  int applyManeuver(std::string_view text);

  // A copy is a new cube: it shares no search objects and is not running. Assignment copies
  // the cube and its texts but leaves the target's own search objects and running flag alone.
  FaceletCube(const FaceletCube& other);
  FaceletCube& operator=(const FaceletCube& other);
  // The search objects belong to the list, which frees them.
  ~FaceletCube() = default;

  // Clockwise quarter turn of face 0..5.
  void turn(int face);
  // g = 0..3: the cube becomes s^-1 * cube * s for the symmetry s = 16, 8, 2, 1.
  void applyWholeCubeSymmetry(int g);
  void reset();
  // Every sticker but the centres becomes undefined; centre twists 0.
  void clearStickers();
  // From a complete, unmirrored cube; the centre stickers are left as they are.
  void fromCubieCube(const CubiCube& cube);

  // The editor's repair after the sticker at index (never a centre) changed. Returns true when
  // nothing had to be changed. Unless quiet, twist, flip and parity corrections are announced
  // through ui.
  bool checkFacelet(int index, bool quiet, Ui& ui);
  bool twistValid() const;
  bool flipValid() const;

  // True when some symmetry in symmetrySubset turns this cube into other (or into other's
  // inverse, with withInverse). cornersOnly compares only corner and centre stickers.
  // Uses savedFacelets as scratch and leaves it equal to facelets.
  bool IsIsomorphic(const FaceletCube& other, bool cornersOnly, bool withInverse,
                    uint64_t symmetrySubset = kAllSymmetries);

  std::string inverseSolverManeuver() const;
  // Status texts are not maneuvers and come back unchanged.
  std::string inverseOptimalManeuver() const;

  // Draws the cube picture (33 x 24 units of faceletSize) at (left - dx, top - dy).
  void draw(int dx, int dy) const;

  // ---- the cube ----
  Facelets facelets;
  Facelets savedFacelets{};
  Facelets optimalSavedFacelets{};
  std::array<uint8_t, 6> centerTwists{};
  uint8_t centerTwistMode = 0;

  // ---- drawing ----
  int faceletSize = 10;
  int left = 0;
  int top = 0;
  Canvas* canvas = nullptr;
  int displayMask = 0;  // 0 all, 1 edges free, 2 corners free, 4 scanner palette

  // ---- cube list entry ----
  std::string name;
  std::string solverManeuver;
  std::string optimalManeuver = "Status: Not Running";
  int twoPhaseLength = 31;  // 31: none
  int optimalLength = 30;   // 30: none
  bool optimal = false;
  bool showSolver = false;
  bool running = false;
  bool selected = false;
  TripleSearch* tripleSearch = nullptr;
  OptimalSearch* optimalSearch = nullptr;
  std::string searchLog;
  double startTime = 0;  // days
  double stopTime = 0;
  double stoppedTotal = 0;

 private:
  void copyCubeAndTexts(const FaceletCube& other);
  Facelets spareFacelets_{};
};

}  // namespace qd
