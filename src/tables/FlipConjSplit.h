// flipConj in a form small enough for the cache. Conjugating a cube's edges by one of the 16
// symmetries that keep the UD axis moves each edge's orientation bit to another position (which
// depends on the symmetry only) and flips some of them: the symmetry's own edge flips, and those
// it gives to the slice edges, which depend only on where the slice edges stand, that is on the
// class and the symmetry. So flipConj[f][s][c] = linear(s, f) xor offset[s][c], the linear part
// over the 11 flip bits taken in two halves. That is 28 kB in place of 52 MB read at random.
#pragma once

#include <cstdint>

#include "cube/Symmetries.h"
#include "tables/CoordCube.h"

namespace qd {

struct FlipConjSplit {
  uint16_t low[kUdSymmetries][64];   // the images of flip bits 0..5
  uint16_t high[kUdSymmetries][32];  // the images of flip bits 6..10
  uint16_t offset[kUdSymmetries][kSliceSortedClasses];
};

// Filled by buildFlipConjSplit; null until then, and when flipConj does not have that form.
extern const FlipConjSplit* flipConjSplit;

// Derives the split from flipConj (which must be built) and checks it against every entry. The
// split is used only when it matches them all; returns whether it does.
bool buildFlipConjSplit();
void freeFlipConjSplit();

inline uint32_t flipConjFromSplit(const FlipConjSplit& t, uint32_t f, uint32_t s, uint32_t c) {
  return uint32_t{t.low[s][f & 63]} ^ t.high[s][f >> 6] ^ t.offset[s][c];
}

}  // namespace qd
