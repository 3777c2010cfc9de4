// The test's own reading of "the cube has symmetry s" and "s maps the cube to its inverse":
// the cube is conjugated with the symmetry's pieces by plain products of arrangements, not
// through the search or the list commands.
#pragma once

#include <cstdint>

#include "cube/CubeDefs.h"
#include "cube/CubiCube.h"
#include "cube/Symmetries.h"

namespace qd::test {

struct Pieces {
  CornerCubes corners;
  EdgeCubes edges;
  bool operator==(const Pieces&) const = default;
};

inline Pieces conjugated(const CubiCube& c, int s) {
  Pieces out;
  cornerMultiply(symCorner[s], c.corners, out.corners);
  cornerMultiply(out.corners, symCorner[symInv[s]], out.corners);
  edgeMultiply(symEdge[s], c.edges, out.edges);
  edgeMultiply(out.edges, symEdge[symInv[s]], out.edges);
  return out;
}

inline Pieces inverted(const CubiCube& c) {
  Pieces out;
  cornerInverse(c.corners, out.corners);
  edgeInverse(c.edges, out.edges);
  return out;
}

// Bit s: S c S^-1 = c.
inline uint64_t symmetriesOf(const CubiCube& c) {
  const Pieces self{c.corners, c.edges};
  uint64_t out = 0;
  for (int s = 0; s < 48; ++s)
    if (conjugated(c, s) == self) out |= uint64_t{1} << s;
  return out;
}

// Bit s: S c S^-1 = c^-1.
inline uint64_t antiSymmetriesOf(const CubiCube& c) {
  const Pieces inverse = inverted(c);
  uint64_t out = 0;
  for (int s = 0; s < 48; ++s)
    if (conjugated(c, s) == inverse) out |= uint64_t{1} << s;
  return out;
}

}  // namespace qd::test
