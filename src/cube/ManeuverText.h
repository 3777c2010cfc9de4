// Maneuver notation: each move is a face letter followed by " " (clockwise quarter turn),
// "2 " (half turn) or "' " (anticlockwise quarter turn); a parenthesised comment such as
// "(18f)" or "(18f*)" may follow. Readers also accept "-" and "3" for an anticlockwise turn and
// the superscript two (Latin-1 byte 178, or its UTF-8 form) for a half turn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qd {

// Face 0..5 of an upper-case face letter U R F D L B, else -1.
int faceOfLetter(char c);
// The letter of face 0..5 (no check: the caller's face is valid).
constexpr char faceLetter(int face) { return "URFDLB"[face]; }
// Quarter turns (1, 2 or 3) meant by what follows the face letter at pos; a letter at the end
// of the text is one quarter turn.
int powerAfterLetter(std::string_view text, size_t pos);
// The text without leading and trailing blanks and control characters.
std::string_view trimmed(std::string_view text);
// The moves of a maneuver text: everything before its first "(". Face letters after it belong
// to the comment ("(OLL 21)") and are never turns.
std::string_view movePart(std::string_view text);
// The comment: from the first "(" to the first ")" after it, or to the end of the text when it
// is not closed; empty when there is no "(".
std::string_view commentPart(std::string_view text);
// Upper-case face letters in the moves of the text, i.e. the number of turns it makes.
int moveCount(std::string_view text);

// The maneuver read backwards with every turn reversed, in canonical spacing; the comment is
// kept at the end.
std::string invertManeuverText(std::string_view text);

// Replaces each face letter by its image under a whole-cube turn or reflection: kind 0..3 are
// the symmetry generators S_URF3, S_F2, S_U4, S_LR2 (the reflection also reverses every turn
// and rewrites the text in canonical spacing), 4 a quarter turn about the R-L axis, 5 a
// quarter turn about the F-B axis. The comment and what follows it stay as they are. Throws
// std::out_of_range for another kind.
std::string transformManeuverText(std::string_view text, int kind);

// The moves of text (not its comment) in the notation of the competition rules: "R", "R2",
// "R'" joined by single blanks, e.g. "R U' F2" for "R U' F2  (3f)"; "" for none.
std::string wcaManeuverText(std::string_view text);

// The letter code of a virtual cube program for the moves of text (not its comment).
std::string keyboardLetters(std::string_view text);

}  // namespace qd
