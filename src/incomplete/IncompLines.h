// The text lines of the incomplete-cube search: the line that names the accelerator tables,
// and the solution lines with their length comment, the rotation prefixes that avoid excluded
// faces, and the order comment.
#pragma once

#include <string>
#include <vector>

#include "search/IncompSearch.h"

namespace qd {

// "Using 8-corner and D-Face accelerator tables." and its siblings, by accelerator mode.
std::string accelModeText(AccelMode mode);

// The moves written as face letters with " ", "2 " or "' ".
std::string maneuverText(const IncompSolution& moves);

// How often the maneuver must be applied to a solved cube until it is solved again, when that
// is 1, 2 or 3 times; 0 otherwise.
int maneuverOrder(const std::string& moves);

// The lines one solution gives, in order: with some face excluded and initial rotation allowed,
// one line per whole-cube rotation whose rewritten text avoids the excluded faces (none when no
// rotation does); otherwise the maneuver itself, with "//order n" for order 2 or 3.
std::vector<std::string> solutionLines(const IncompSolution& moves, bool firstLength,
                                       const IncompOptions& options);

// A line of the output that holds a solution (as opposed to mode, progress and status lines).
bool isSolutionLine(const std::string& line);

}  // namespace qd
