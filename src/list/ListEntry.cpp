#include "list/ListEntry.h"

#include <algorithm>

#include "cube/FaceCube.h"

namespace qd {

bool isStatusText(std::string_view text) { return text.starts_with("Status"); }

bool isProvenOptimal(const FaceletCube& entry) {
  return entry.optimalManeuver.find("*)") != std::string::npos;
}

bool hasUncolouredFacelet(const FaceletCube& entry) {
  return std::any_of(entry.facelets.begin(), entry.facelets.end(),
                     [](uint8_t v) { return v >= kFreeFacelet; });
}

const std::string& bestSolvingManeuver(const FaceletCube& entry) {
  if (!entry.optimalManeuver.empty() && !isStatusText(entry.optimalManeuver))
    return entry.optimalManeuver;
  return entry.solverManeuver;
}

}  // namespace qd
