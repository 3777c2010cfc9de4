// The text form of an incomplete cube for the command line: 54 sticker letters in the order
// U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9 (blanks are ignored).
//   U R F D L B  a sticker of that colour;
//   .            a sticker without colour;
//   u r f d l b  a sticker of that colour on a piece whose orientation is not given (every
//                sticker of that piece is written in lower case; the facelet editor's hatched
//                stickers);
//   *            the only marked sticker of a piece whose place is unknown but whose
//                orientation is given: the piece's U or D colour is here (for an edge of the
//                middle layer, its F or B colour); the piece's other stickers are '.' (the
//                facelet editor's orientation marker).
// The centres are always their own face letter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cube/FaceCube.h"

namespace qd {

struct IncompleteInput {
  std::optional<FaceletCube> cube;
  std::string fault;  // why the text is no incomplete cube, when cube is empty
};

IncompleteInput readIncompleteCube(std::string_view text);

// The notation above, for help texts.
std::string_view incompleteNotationHelp();

}  // namespace qd
