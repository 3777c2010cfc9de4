/*
 * Turns command-line pattern texts into a PatternSet. Each text fills the box of its own index:
 * the digits become cells, and the letters after the colon, if given, replace the box's row of
 * face permissions. The first fault throws, so a caller gets a complete set or none.
 */
#include "patterns/PatternText.h"

#include <array>

namespace qd {

namespace {

constexpr std::string_view kFaceLetters = "URFDLB";

[[noreturn]] void refuse(std::string_view text, const std::string& why) {
  throw PatternTextError("malformed PATTERN '" + std::string(text) + "': " + why);
}

}  // namespace

PatternSet patternSetFromTexts(const std::vector<std::string>& texts, bool continuous) {
  if (texts.empty()) throw PatternTextError("no PATTERN given");
  if (texts.size() > static_cast<size_t>(kPatternBoxes))
    throw PatternTextError("at most " + std::to_string(kPatternBoxes) + " patterns, not " +
                           std::to_string(texts.size()));
  PatternSet set;
  set.continuous = continuous;
  for (size_t box = 0; box < texts.size(); ++box) {
    const std::string_view text = texts[box];
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text, so both forms go through
    // the same length check.
    const std::string_view cells = text.substr(0, colon);
    if (cells.size() != kPatternCells)
      refuse(text, "it needs nine type digits 1..6, row by row, not " +
                       std::to_string(cells.size()) + " characters");
    for (int k = 0; k < kPatternCells; ++k) {
      const char c = cells[k];
      if (c < '1' || c > '0' + kPatternTypes)
        refuse(text, std::string("'") + c + "' is no type digit 1..6");
      set.cells[box][k] = static_cast<uint8_t>(c - '0');
    }
    if (set.boxEmpty(static_cast<int>(box)))
      refuse(text, "type 6 alone marks an empty box; any other single type gives the same pattern");
    // The box keeps the permission for all six faces that the PatternSet constructor gave it.
    if (colon == std::string_view::npos) continue;
    const std::string_view faces = text.substr(colon + 1);
    if (faces.empty()) refuse(text, "no face after ':' (give some of U R F D L B)");
    std::array<bool, 6> on{};
    for (const char c : faces) {
      const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      const size_t f = kFaceLetters.find(upper);
      if (f == std::string_view::npos || upper == 0)
        refuse(text, std::string("'") + c + "' is no face letter (U R F D L B)");
      on[f] = true;
    }
    // Overwrites the default for all six faces, so unnamed ones are switched off: ":UD" leaves
    // only faces 0 and 3 on. A repeated letter changes nothing.
    for (int f = 0; f < 6; ++f) set.allowed[f][box] = on[f];
  }
  // Boxes without a pattern are switched off, as the editor does before it searches.
  for (int box = static_cast<int>(texts.size()); box < kPatternBoxes; ++box)
    for (auto& face : set.allowed) face[box] = false;
  return set;
}

}  // namespace qd
