// Edit-menu commands that make cubes: "Add Random Cubes...", "Generate WCA Scramble" and the
// hidden "Expand First Cube". (Sorting is in ListSort.h, clearing in CubeList.)
#pragma once

#include <optional>
#include <string_view>

namespace qd {

class CubeList;
struct Options;

// More random cubes than this are never added at once.
constexpr int kMaxRandomCubes = 100000;

// The whole number the text holds (blanks around it allowed), or nullopt. Digits beyond the
// range of int read as the largest int: the caller caps the count anyway.
std::optional<int> parseCubeCount(std::string_view text);

// Asks for the number and adds that many random cubes, made one by one in the facelet editor.
// Returns the number added.
int AddRandomCubes(CubeList& list);
// Five scrambles of the competition rules: the standard colours and stopAt 21 in `options`
// (cube.ini keeps its own), the list cleared, five random cubes added with their two-phase
// search started. A modified list is cleared only after "All changes to the Main Window will be
// discarded. Proceed?" is answered Yes; false (nothing changed) otherwise.
bool GenerateWcaScramble(CubeList& list, Options& options);
// Adds the first entry in each of its 48 symmetric forms. False when the list is empty.
bool ExpandFirstCube(CubeList& list);

}  // namespace qd
