// Edit-menu commands that make cubes: "Add Random Cubes...", "Generate WCA Scramble" and the
// hidden "Expand First Cube". (Sorting is in ListSort.h, clearing in CubeList.)
#pragma once

#include <optional>
#include <string_view>
#include <unordered_set>

namespace qd {

class CubeList;
class ListEntry;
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

// "Generate WCA Scramble" of the window. The scrambles are searched with the stop length 21,
// but the user's own stop length comes back as soon as their searches are over: a stop length
// changed behind the user's back would make every later solve stop at 21 moves. A stop length
// the user has set meanwhile (in the two-phase options) stays.
class WcaScramble {
 public:
  WcaScramble(CubeList& list, Options& options) : list_(list), options_(options) {}

  // GenerateWcaScramble, remembering the stop length it replaces.
  bool GenerateWcaScramble1Click();
  // A search of the list is over: once none of the scrambles is searched any longer (ended,
  // stopped or removed), the stop length is the user's again.
  void searchEnded();
  // The scrambles are still searched with their own stop length.
  bool pending() const { return userStopAt_.has_value(); }

 private:
  // The scrambles are the list's entries now; the stop length waits for their searches.
  void watchScrambles();

  CubeList& list_;
  Options& options_;
  std::optional<int> userStopAt_;
  std::unordered_set<const ListEntry*> scrambles_;
};
// Adds the first entry in each of its 48 symmetric forms. False when the list is empty.
bool ExpandFirstCube(CubeList& list);

}  // namespace qd
