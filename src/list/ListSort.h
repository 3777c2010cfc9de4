// "Sort Cubes by Pattern Name" and "Sort Cubes by Maneuver Length".
#pragma once

#include <string>

namespace qd {

class CubeList;
class ListEntry;

enum class SortOrder { ByPatternName, ByManeuverLength };

// Keys join the name and the best length (two digits at least, so "09" sorts before "10"; a
// cube without maneuver has 31) and end with a marker and the entry's old index, so that no two
// keys are equal.
std::string sortKey(const ListEntry& entry, int oldIndex, SortOrder order);

// Sorts the list by the keys, ignoring case, in the collation of the current locale.
void SortCubes(CubeList& list, SortOrder order);

}  // namespace qd
