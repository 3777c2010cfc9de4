/*
 * Fills a new pattern set so that each box is empty and may appear on each face, and derives a
 * pattern's eight turned and mirrored forms by moving cells, without changing any type.
 */
#include "patterns/PatternSet.h"

namespace qd {

PatternSet::PatternSet() {
  for (PatternCells& c : cells) c.fill(kEmptyPatternType);
  for (auto& face : allowed) face.fill(true);
}

bool PatternSet::boxEmpty(int box) const {
  for (uint8_t t : cells[box])
    if (t != kEmptyPatternType) return false;
  return true;
}

bool PatternSet::everyFaceAllowed() const {
  for (const auto& face : allowed) {
    bool any = false;
    for (bool a : face) any = any || a;
    if (!any) return false;
  }
  return true;
}

PatternCells turnedPattern(const PatternCells& p) {
  return {p[6], p[3], p[0], p[7], p[4], p[1], p[8], p[5], p[2]};
}

PatternCells mirroredPattern(const PatternCells& p) {
  return {p[2], p[1], p[0], p[5], p[4], p[3], p[8], p[7], p[6]};
}

PatternVariants patternVariants(const PatternCells& p) {
  PatternVariants v;
  v[0] = p;
  for (int i = 1; i < 4; ++i) v[i] = turnedPattern(v[i - 1]);
  // Reads v[0] to v[3], so the turns must be filled in before this loop.
  for (int i = 4; i < 8; ++i) v[i] = mirroredPattern(v[i - 4]);
  return v;
}

}  // namespace qd
