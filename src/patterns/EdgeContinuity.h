// The continuity test of the pattern and symmetry searches: an edge joins each neighbouring
// corner on both of its faces or on neither, so that patterns come out as connected blocks.
#pragma once

#include "cube/FaceCube.h"

namespace qd {

// Whether the stickers of edge position 0..11 and of its two neighbouring corners pass.
bool edgeContinuous(const Facelets& f, int position);

}  // namespace qd
