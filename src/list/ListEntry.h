// Small questions about a cube-list entry that several list operations ask alike.
#pragma once

#include <string>
#include <string_view>

namespace qd {

class FaceletCube;

// The optimal solver puts its progress in optimalManeuver as a text beginning with "Status".
bool isStatusText(std::string_view text);
// The optimal maneuver is proven optimal: its comment is closed by "*)".
bool isProvenOptimal(const FaceletCube& entry);
// Some sticker has no plain colour (undefined, hatched or a marker): the cube cannot be solved
// or inverted as it stands.
bool hasUncolouredFacelet(const FaceletCube& entry);
// The best solving maneuver the entry has: the optimal one when it is a real maneuver, else the
// two-phase one (possibly empty).
const std::string& bestSolvingManeuver(const FaceletCube& entry);

}  // namespace qd
