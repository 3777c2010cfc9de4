// Text to cube: how every front end reads a cube someone wrote down. Two readings, on purpose:
// - readCubeInput, strict, for a cube typed or passed on purpose (the command line, stdin):
//   anything it does not understand is a fault that names the problem, and no cube that is no
//   position of the real cube gets through;
// - readManeuverLine, lenient, for the lines of maneuver files as they have always been read:
//   what it does not know is skipped, and the list fields of the line (name, maneuver, length)
//   come with the cube.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cube/FaceCube.h"

namespace qd {

// One cube read strictly: a maneuver (the cube it generates, turned as a whole so that its
// centres are home; see NotationReader.h), a 54-letter facelet string
// U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9, or a 48-letter facelet line of the maneuver files.
// Either the cube, solved state of its list fields, or what is wrong with the text.
struct CubeInput {
  std::optional<FaceletCube> cube;
  std::string fault;
};
CubeInput readCubeInput(std::string_view text);

// readCubeInput for a cube whose centre twists count (centerTwistMode set): the text of
// readCubeInput, optionally followed by "|" and the six twists as a face letter and 0..3
// quarter turns clockwise each, in any order, e.g. "R U | U1 R0 F0 D0 L0 B3". Without that part
// a maneuver's cube has the twists its quarter turns give the centres, and a facelet string
// untwisted centres. Twists whose sum is odd when the corner permutation is even, or the other
// way round, belong to no real cube and are a fault.
CubeInput readCenterTwistedCubeInput(std::string_view text);

// What keeps text from being a maneuver of the typed notation (readManeuver, NotationReader.h:
// face, wide and slice turns, rotations, groups, commutators, a trailing comment and a "//"
// name); empty when it is one. readManeuverLine skips what it does not know; here it is an
// error.
std::string maneuverFault(std::string_view text);

// The texts that come with a cube in a maneuver file and stay with it in the list.
struct ManeuverTexts {
  std::string name;
  std::string solverManeuver;
  std::string optimalManeuver = "Status: Not Running";
  int twoPhaseLength = 31;  // 31: none
  int optimalLength = 30;   // 30: none
  bool optimal = false;
};

// What one line of a maneuver file says: the cube and its texts.
struct ManeuverLine : ManeuverTexts {
  FaceletCube cube;
};

// One line of a maneuver file or a typed maneuver: a facelet line (see
// FaceletCube::isFaceletLine), or a maneuver with an optional "(..f)" / "(..f*)" comment,
// optionally followed by "//" and a name. Face letters inside the comment are not turns.
ManeuverLine readManeuverLine(std::string_view text);

}  // namespace qd
