// "Generate Statistics": how many cubes of the list are solved, by length, and how many are
// antisymmetric.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qd {

class CubeList;
class ListEntry;

// The moves of a maneuver text: each face letter is one move, two when an "a" or "s" follows
// (slice and antislice moves); counting stops at the first "/".
int countMoves(std::string_view maneuver);

// Some symmetry s makes (s * cube * s^-1) * cube the identity on the parts the entry defines:
// corners unless its display mask is 2, edges unless it is 1, centres when its centre twists
// count. An entry whose compared pieces are not all defined is not antisymmetric.
bool isAntisymmetric(const ListEntry& entry);

// The lines of the statistics window's memo. Lengths over 30 moves, which have no line of
// their own, are counted on a "more than 30" line.
std::vector<std::string> GenerateStatistics(const CubeList& list);

}  // namespace qd
