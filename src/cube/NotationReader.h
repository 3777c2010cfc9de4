// The reader of maneuver text as people type and paste it: the one reader behind the command
// line, the library, the Python module, the HTTP service's maneuver requests and the facelet
// editor's "Enter Maneuver". (Maneuver files keep their own lenient reading, readManeuverLine.)
//
// What it reads, moves separated by blanks or written together ("RUR'U'"):
// - face turns U R F D L B; after the letter an optional power: 2, ', 2', '2, 3, -, -1, the
//   superscript two, and the typographic apostrophes ’ ´ ` and ′ for ';
// - wide turns Rw (two layers) or r, for each face;
// - slices M (the middle layer, turned as L), E (as D) and S (as F);
// - whole-cube rotations x (as R), y (as U) and z (as F);
// - the facelet editor's slice and anti-slice turns: "Rs" turns R and L' together, "Ra" R and L
//   (also "RA"); a power may stand before or after the mark ("R's", "Rs'");
// - groups "(R U R' U')3": a count (any number, 0 too) and/or a ' may follow; groups nest;
// - commutators [A, B] = A B A' B' and conjugates [A: B] = A B A', with a count as groups;
// - after everything, one comment in parentheses that is no group, such as "(18f)", "(5f*)" or
//   "(OLL 21)": a "( ... )" is a group when it holds only moves, and a comment otherwise, which
//   may only end the maneuver;
// - "//" and a name, which ends the text.
// The number after a move counts quarter turns and must be 1, 2 or 3: "R4" is refused (four
// quarter turns are no turn at all, so it is surely a typing slip); write (R)4 to mean it.
// "RS" is R then the slice S, not the editor's slice mark, since S is a move of its own.
// Slices, wide turns and rotations move centres: the cube a text describes is the position it
// produces, turned as a whole so that the centres are back home.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

class FaceletCube;

// Nesting of groups and brackets deeper than this is refused (a reader without a bound could be
// made to run out of stack).
constexpr int kMaxManeuverNesting = 100;
// The longest maneuver, in moves once groups are repeated, that is written out as a move list
// (the inverse text); the cube of a longer one is still computed.
constexpr size_t kMaxWrittenMoves = 100000;

// The 54 stickers and, after them, four places per centre (where its twist marker points:
// towards the centre's top, right, bottom or left edge): a move is where each place goes.
constexpr int kManeuverPlaces = 54 + 24;
using PlacePermutation = std::array<uint8_t, kManeuverPlaces>;

// One move as written, for writing text back: its letters ("R", "Rw", "r", "M", "x", "Rs",
// "Ra") and quarter turns 1..3 (clockwise as seen on the named face, or as R, U, F for x, y, z).
struct WrittenMove {
  std::string name;
  int quarterTurns = 1;
};

// A move, group or bracket as read.
struct ManeuverNode {
  enum Kind : uint8_t { kMove, kGroup, kCommutator, kConjugate };
  Kind kind = kMove;
  WrittenMove move;                // kMove
  std::vector<ManeuverNode> a, b;  // kGroup: a; kCommutator [a, b]; kConjugate [a: b]
  uint64_t count = 1;              // repeats of a group or bracket
  bool inverted = false;           // a ' after the group or bracket
};

class ReadManeuver {
 public:
  // Empty when the text was read; otherwise what is wrong and where, and nothing else counts.
  std::string fault;
  // The name after "//" (trimmed) and the trailing comment with its parentheses.
  std::string name;
  std::string comment;
  // At least one move was written (a count of 0 still counts as written).
  bool hasMoves = false;

  // Turns cube as it stands by the maneuver and turns it back so that the centres are home.
  // Stickers of any value move along, centre twists follow their centres.
  void applyTo(FaceletCube& cube) const;
  // The solved cube turned by the maneuver.
  FaceletCube cube() const;
  // A maneuver of the inverse position: the maneuver read backwards with every move reversed,
  // in the notation it was written in (groups and brackets written out), e.g. "x U R' Rw2" for
  // "Rw2 R U' x'". When the moves leave the cube turned as a whole (as "y R" or "M" do), the
  // rotations that turn it so come first: "y R' y'" for "y R", since the position of a text is
  // taken with the centres home. Empty, with *tooLong set, when it holds more than
  // kMaxWrittenMoves moves.
  std::string inverse(bool* tooLong = nullptr) const;
  // The moves in order, groups and brackets written out; false when there are more than
  // kMaxWrittenMoves.
  bool moves(std::vector<WrittenMove>& out) const;

 private:
  friend ReadManeuver readManeuver(std::string_view text);
  PlacePermutation effect_{};
  std::vector<WrittenMove> netRotation_;  // the turn as a whole the moves leave, as x, y, z
  std::vector<ManeuverNode> nodes_;
};

// One cube's maneuver text read.
ReadManeuver readManeuver(std::string_view text);

// What keeps a typed maneuver from being applied, as a sentence for a message box: its fault,
// or that it holds no move at all; empty when it can be applied.
std::string typedManeuverProblem(const ReadManeuver& maneuver);

// The text of one move: name and power, "R", "R2", "R'", "Rw2", "x'".
std::string writtenMove(const WrittenMove& move);

}  // namespace qd
