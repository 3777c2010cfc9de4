// What the pattern search looks for: up to five 3x3 face patterns, the faces each may appear
// on, and the "Continuous" rule. A pattern says which stickers of a face are equal and which
// differ; its six cell types are placeholders for colours, not colours themselves.
#pragma once

#include <array>
#include <cstdint>

namespace qd {

constexpr int kPatternBoxes = 5;
constexpr int kPatternCells = 9;
constexpr int kPatternVariants = 8;
constexpr int kPatternTypes = 6;
// The type every cell has at start and after "Clear Patterns"; a box of nothing else is empty.
constexpr uint8_t kEmptyPatternType = 6;

// Cell types 1..6, row by row in the order of a face's nine facelets.
using PatternCells = std::array<uint8_t, kPatternCells>;
using PatternVariants = std::array<PatternCells, kPatternVariants>;

struct PatternSet {
  std::array<PatternCells, kPatternBoxes> cells;
  // allowed[face][box]: pattern `box` may appear on face U, R, F, D, L, B.
  std::array<std::array<bool, kPatternBoxes>, 6> allowed{};
  bool continuous = false;

  PatternSet();
  // The box holds nothing but the empty type.
  bool boxEmpty(int box) const;
  // Every face has some pattern it may show; without that nothing can match.
  bool everyFaceAllowed() const;
};

// The quarter turn clockwise and the left-right mirror of a pattern.
PatternCells turnedPattern(const PatternCells& p);
PatternCells mirroredPattern(const PatternCells& p);
// The eight variants under the symmetries of the square: 0 is p; 1, 2, 3 turn 0, 1, 2 a quarter
// clockwise; 4..7 mirror 0..3.
PatternVariants patternVariants(const PatternCells& p);

}  // namespace qd
