// The last word on a search result: a maneuver is reported, stored or printed only once it has
// been applied to the cube and found to solve it. Only damaged tables (or a fault in a search)
// can make a search return anything else, and then the user must hear of it rather than get a
// wrong answer.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "cube/FaceCube.h"

namespace qd {

// A search returned a maneuver that does not solve its cube.
class UnverifiedSolution : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cube as the check sees it: its stickers and, when they count, its centre twists.
struct CheckedCube {
  Facelets facelets{};
  std::array<uint8_t, 6> centerTwists{};
  bool centerTwistsCount = false;

  CheckedCube(const Facelets& stickers) : facelets(stickers) {}  // NOLINT: the centres do not count
  CheckedCube(const FaceletCube& cube)                           // NOLINT
      : facelets(cube.facelets),
        centerTwists(cube.centerTwists),
        centerTwistsCount(cube.centerTwistMode != 0) {}
};

// Whether the moves of `maneuver` (maneuver notation; a "(...)" comment ends the moves) bring
// every corner and edge of the cube home, and its centre twists to 0 when they count.
bool maneuverSolves(const CheckedCube& cube, std::string_view maneuver);

// Throws UnverifiedSolution, with a message saying what to do, unless maneuverSolves.
void checkSolution(const CheckedCube& cube, std::string_view maneuver);

}  // namespace qd
