/*
 * Splits the flipConj lookup into three small tables joined by xor. buildFlipConjSplit needs a
 * complete flipConj and publishes the pointer only after all entries have been compared, so a
 * mismatch leaves it null.
 */
#include "tables/FlipConjSplit.h"

#include <memory>

#include "tables/HugeTables.h"

namespace qd {

const FlipConjSplit* flipConjSplit = nullptr;

namespace {
std::unique_ptr<FlipConjSplit> storage;
}

bool buildFlipConjSplit() {
  if (flipConjSplit) return true;
  if (flipConj.size() != size_t{kFlips} * kUdSymmetries * kSliceSortedClasses) return false;
  auto t = std::make_unique<FlipConjSplit>();
  for (uint32_t s = 0; s < kUdSymmetries; ++s) {
    for (uint32_t c = 0; c < kSliceSortedClasses; ++c) t->offset[s][c] = flipConjAt(0, s, c);
    // The image of each single flip bit, without the offset, seen from class 0.
    uint16_t bit[11];
    // Xor with the image of flip 0 removes the constant part and leaves what bit b alone
    // contributes. Flip 65, bits 0 and 6, then becomes low[s][1] ^ high[s][1] ^ offset[s][c].
    for (int b = 0; b < 11; ++b) bit[b] = flipConjAt(1u << b, s, 0) ^ t->offset[s][0];
    for (uint32_t v = 0; v < 64; ++v) {
      uint16_t image = 0;
      for (int b = 0; b < 6; ++b)
        if (v >> b & 1) image ^= bit[b];
      t->low[s][v] = image;
    }
    for (uint32_t v = 0; v < 32; ++v) {
      uint16_t image = 0;
      for (int b = 0; b < 5; ++b)
        if (v >> b & 1) image ^= bit[6 + b];
      t->high[s][v] = image;
    }
  }
  for (uint32_t f = 0; f < kFlips; ++f)
    for (uint32_t s = 0; s < kUdSymmetries; ++s)
      for (uint32_t c = 0; c < kSliceSortedClasses; ++c)
        if (flipConjFromSplit(*t, f, s, c) != flipConjAt(f, s, c)) return false;
  storage = std::move(t);
  flipConjSplit = storage.get();
  return true;
}

void freeFlipConjSplit() {
  flipConjSplit = nullptr;
  storage.reset();
}

}  // namespace qd
