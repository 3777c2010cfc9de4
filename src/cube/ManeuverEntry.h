// Typed maneuvers of the facelet editor's "Enter Maneuver" box, and of the incomplete-cube
// window: a looser notation than the list's. Besides U R F D L B with ' 2 3 - -1 and the
// superscript two, it knows slice moves ("Rs": R and L' together, as seen on their faces),
// anti-slice moves ("Ra": R and L together) and repeated groups "(R U R' U')3". Characters
// outside the notation are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qd {

class FaceletCube;

// Longest text read after an opening parenthesis; the rest of the text is dropped.
constexpr size_t kManeuverGroupWindow = 500;

// Applies text to cube as it stands (the cube is not reset first).
void ApplyManeuverText(FaceletCube& cube, std::string_view text);

// What keeps a typed maneuver from meaning what the user wrote, or nullopt: a text without any
// move, a "(" that is never closed, a ")" that closes nothing, or a group inside a group (groups
// do not nest; the reader would flatten them). The reader itself skips all of these, so the
// editor asks here first and says why instead of turning the cube into something unintended.
std::optional<std::string> maneuverEntryProblem(std::string_view text);

// The text as the move reader sees it: trimmed, two blanks appended, a slice mark moved in
// front of a power ("R'a" -> "Ra'"), and "-1", the superscript two, "'" and "-" rewritten as
// "'", "2", "3" and "3". Exposed for the tests.
std::string normalizedManeuverText(std::string_view text);

}  // namespace qd
