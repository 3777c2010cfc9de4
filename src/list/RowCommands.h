// What the live controls of a list row do: the run/stop button, the Solver/Generator toggle,
// the "optimal" box and the name box. Each takes the row's entry index (std::out_of_range when
// there is no such entry).
#pragma once

#include <string>

namespace qd {

class CubeList;

// Starts, resumes or stops the entry's search, with the solver its "optimal" box chooses.
void ToggleSearch(CubeList& list, int index);
void ToggleSolverShown(CubeList& list, int index);
// Returns the box's state afterwards: switching off is refused for a proven optimal maneuver.
bool SetOptimal(CubeList& list, int index, bool on);
// A new name marks the list modified.
void SetName(CubeList& list, int index, const std::string& name);

}  // namespace qd
