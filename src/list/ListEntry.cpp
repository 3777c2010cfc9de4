#include "list/ListEntry.h"

#include <algorithm>

#include "cube/ManeuverText.h"
#include "cube/Notation.h"

namespace qd {

ListEntry::ListEntry(std::string_view text) : ListEntry(readManeuverLine(text)) {}

ListEntry::ListEntry(const ManeuverLine& line) : FaceletCube(line.cube), ManeuverTexts(line) {}

ListEntry::ListEntry(const ListEntry& source, const CubePlacement& at) : placement(at) {
  facelets = source.facelets;
  centerTwists = source.centerTwists;
  centerTwistMode = source.centerTwistMode;
  optimal = source.optimal;
  name = source.name;
  solverManeuver = source.solverManeuver;
  optimalManeuver = source.optimalManeuver;
  twoPhaseLength = source.twoPhaseLength;
  optimalLength = source.optimalLength;
}

ListEntry::ListEntry(const ListEntry& source, const CubePlacement& at,
                     const std::array<uint8_t, 6>& twists)
    : ListEntry(source, at) {
  centerTwistMode = 1;
  centerTwists = twists;
}

ListEntry::ListEntry(const ListEntry& other) : FaceletCube(other) { copyCubeAndTexts(other); }

ListEntry& ListEntry::operator=(const ListEntry& other) {
  if (this != &other) {
    FaceletCube::operator=(other);
    copyCubeAndTexts(other);
  }
  return *this;
}

void ListEntry::copyCubeAndTexts(const ListEntry& o) {
  placement = o.placement;
  name = o.name;
  solverManeuver = o.solverManeuver;
  optimalManeuver = o.optimalManeuver;
  twoPhaseLength = o.twoPhaseLength;
  optimalLength = o.optimalLength;
  optimal = o.optimal;
  showSolver = o.showSolver;
  selected = o.selected;
  searchLog = o.searchLog;
  startTime = o.startTime;
  stopTime = o.stopTime;
  stoppedTotal = o.stoppedTotal;
}

std::string ListEntry::inverseSolverManeuver() const { return invertManeuverText(solverManeuver); }

std::string ListEntry::inverseOptimalManeuver() const {
  if (optimalManeuver.find("Status") != std::string::npos) return optimalManeuver;
  return invertManeuverText(optimalManeuver);
}

bool isStatusText(std::string_view text) { return text.starts_with("Status"); }

bool isNotRunningStatus(std::string_view text) {
  constexpr std::string_view kNot = "Status: Not ";
  if (!text.starts_with(kNot)) return false;
  text.remove_prefix(kNot.size());
  return text == "running" || text == "Running";
}

bool isProvenOptimal(const ListEntry& entry) {
  return entry.optimalManeuver.find("*)") != std::string::npos;
}

bool hasUncolouredFacelet(const FaceletCube& entry) {
  return std::any_of(entry.facelets.begin(), entry.facelets.end(),
                     [](uint8_t v) { return v >= kFreeFacelet; });
}

const std::string& bestSolvingManeuver(const ListEntry& entry) {
  if (!entry.optimalManeuver.empty() && !isStatusText(entry.optimalManeuver))
    return entry.optimalManeuver;
  return entry.solverManeuver;
}

}  // namespace qd
