// "Start Search for Selected Cubes..." with its dialog (search type and length threshold) and
// "Stop Search for Selected Cubes", without widgets.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qd {

class CubeList;

constexpr int kMaxSelectedSearches = 500;

enum class StartSelectedOutcome {
  Started,         // every candidate was started (possibly none)
  AlreadyRunning,  // some selected entry runs: nothing started
  TooMany,         // more than 500 candidates: nothing started
};

struct StartSelectedResult {
  StartSelectedOutcome outcome = StartSelectedOutcome::Started;
  int started = 0;
  // Entries that could not be started, with the reason (one error box says it all).
  std::vector<std::string> failures;
};

// Starts the chosen solver for every selected entry that is idle, not proven optimal and has
// a two-phase maneuver of at least lengthTag + 1 moves (0 starts every one).
StartSelectedResult StartSearchForSelected(CubeList& list, bool optimal, int lengthTag);
// Asks the searches of the selected running entries to stop; their end handlers clear
// `running`.
void StopSearchForSelectedCubes(CubeList& list);

// The dialog "Start Search for Selected Cubes".
class StartManSetupForm {
 public:
  // The tags of "0", "18", "19" and "20" in "Start if current Length exceeds".
  static constexpr std::array<int, 4> kLengthButtons = {0, 18, 19, 20};

  explicit StartManSetupForm(CubeList& list) : list_(list) {}

  // StartSearchforSelectedCubesClick: shows the dialog (not modal).
  void show() { visible = true; }
  // "OK": the start for the selected cubes; the dialog is hidden in every case.
  StartSelectedResult OKClick();
  void CancelClick() { visible = false; }
  // A length button; std::out_of_range for a tag no button has.
  void setLengthButton(int tag);

  bool visible = false;
  bool optimalChecked = true;  // "Optimal Solver - Main WIndows"; else the two-phase button
  int lengthTag = 0;

 private:
  CubeList& list_;
};

}  // namespace qd
