/*
 * Replays a maneuver on a copy of the cube and compares the result with a solved one, turning a
 * mismatch into an exception.
 */
#include "search/SolutionCheck.h"

#include <string>

#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"

namespace qd {

bool maneuverSolves(const CheckedCube& cube, std::string_view maneuver) {
  FaceletCube start;
  start.facelets = cube.facelets;
  start.centerTwists = cube.centerTwists;
  CubiCube c(start);
  // Without a "(" find gives npos and substr keeps the whole text; "R U' F2  (3f)" is cut to "R U'
  // F2  ".
  const std::string_view moves = maneuver.substr(0, maneuver.find('('));
  for (size_t i = 0; i < moves.size(); ++i) {
    const int f = faceOfLetter(moves[i]);
    if (f < 0) continue;
    for (int p = powerAfterLetter(moves, i); p > 0; --p) c.move(f);
  }
  const CubiCube solved;
  // A default-built cube is the goal; centre twists are compared last, and only when they count.
  return c.corners == solved.corners && c.edges == solved.edges &&
         (!cube.centerTwistsCount || c.getCenterTwist() == 0);
}

void checkSolution(const CheckedCube& cube, std::string_view maneuver) {
  if (maneuverSolves(cube, maneuver)) return;
  throw UnverifiedSolution("internal error: the search returned \"" +
                           std::string(trimmed(maneuver)) +
                           "\", which does not solve the cube; the tables may be damaged; delete "
                           "them to rebuild");
}

}  // namespace qd
