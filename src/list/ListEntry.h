// One entry of the cube list: the cube, where it sits on the list bitmap, its texts (name and
// the two solving maneuvers), the search objects working on it and their times. Also the small
// questions about an entry that several list operations ask alike.
#pragma once

#include <string>
#include <string_view>

#include "cube/FaceCube.h"
#include "cube/Notation.h"

namespace qd {

class TripleSearch;
class OptimalSearch;

// The entry is-a FaceletCube so that every cube operation (turns, symmetries, isomorphy,
// drawing) applies to it unchanged; its texts are those a maneuver file line carries, the
// fields below are its own.
class ListEntry : public FaceletCube, public ManeuverTexts {
 public:
  ListEntry() = default;
  // An entry with the cube and no texts.
  explicit ListEntry(const FaceletCube& cube) : FaceletCube(cube) {}
  // One line of a maneuver file or a typed maneuver (see FaceletCube's constructor from text):
  // the cube, the "//" name, and the inverse of the maneuver as the two-phase maneuver, or as
  // the optimal one when the comment ends in "*)".
  explicit ListEntry(std::string_view text);
  // The entry of a line read by the notation module.
  explicit ListEntry(const ManeuverLine& line);
  // A new entry from source's cube and texts at the given place on the list.
  ListEntry(const ListEntry& source, const CubePlacement& at);
  // As above, but the centre twists count and are taken from twists.
  ListEntry(const ListEntry& source, const CubePlacement& at, const std::array<uint8_t, 6>& twists);

  // A copy is a new entry: it shares no search objects and is not running. Assignment copies
  // the cube and its texts but leaves the target's own search objects and running flag alone.
  ListEntry(const ListEntry& other);
  ListEntry& operator=(const ListEntry& other);
  // The search objects belong to the list, which frees them.
  ~ListEntry() = default;

  std::string inverseSolverManeuver() const;
  // Status texts are not maneuvers and come back unchanged.
  std::string inverseOptimalManeuver() const;

  CubePlacement placement;

  bool showSolver = false;
  bool running = false;
  bool selected = false;
  TripleSearch* tripleSearch = nullptr;
  OptimalSearch* optimalSearch = nullptr;
  std::string searchLog;
  double startTime = 0;  // days
  double stopTime = 0;
  double stoppedTotal = 0;

 private:
  void copyCubeAndTexts(const ListEntry& other);
};

// The optimal solver puts its progress in optimalManeuver as a text beginning with "Status".
bool isStatusText(std::string_view text);
// The status of an optimal search that does not run: "Status: Not running" after a stop, the
// "Status: Not Running" of a new cube.
bool isNotRunningStatus(std::string_view text);
// The optimal maneuver is proven optimal: its comment is closed by "*)".
bool isProvenOptimal(const ListEntry& entry);
// Some sticker has no plain colour (undefined, hatched or a marker): the cube cannot be solved
// or inverted as it stands.
bool hasUncolouredFacelet(const FaceletCube& entry);
// The best solving maneuver the entry has: the optimal one when it is a real maneuver, else the
// two-phase one (possibly empty).
const std::string& bestSolvingManeuver(const ListEntry& entry);

}  // namespace qd
