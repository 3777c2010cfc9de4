// Patterns written as text, for the command line: nine type digits 1..6 row by row, optionally
// followed by ':' and the letters of the faces the pattern may appear on ("111111111:UD");
// without them, on every face.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "patterns/PatternSet.h"

namespace qd {

class PatternTextError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The patterns in the boxes 1, 2, ... in the order given; the boxes left over stay empty.
// Throws PatternTextError naming the text that is wrong and why.
PatternSet patternSetFromTexts(const std::vector<std::string>& texts, bool continuous);

}  // namespace qd
