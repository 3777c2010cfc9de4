// Whether a sticker cube is a position of the real cube, and if not, what is wrong with it in
// words a user can act on. The searches must only ever see valid cubes.
#pragma once

#include <optional>
#include <string>

namespace qd {

class FaceletCube;

// nullopt for a valid cube: every sticker coloured, the centres in place, every corner and
// edge showing the colours of a real piece, each piece exactly once, the corner twists adding
// up to a multiple of 3, an even number of flipped edges and equal corner and edge parities.
// Otherwise the first fault found, e.g. "twist error: ...".
std::optional<std::string> cubeFault(const FaceletCube& cube);

}  // namespace qd
