// Starting and stopping the search of one list entry: the one way every control does it (the
// row button, the Run menu's selected-cube commands, the autoruns, adding a cube to solve), so
// that the entry's flags and its optimal search's elapsed time stay right whichever control
// started or stopped it. The questions and messages around a start stay with each control.
// Everything here runs on the main thread.
#pragma once

namespace qd {

class CubeList;

enum class Solver { TwoPhase, Optimal };

enum class EntryStart {
  Started,
  // The two-phase search can find nothing shorter: nothing was started.
  Exhausted,
};

// Starts the search of the idle entry at `index` with `solver`, which becomes the entry's
// `optimal` choice. The first start creates the search object on the stickers the entry shows
// then; later starts resume it, and an optimal search adds the time it stood still to
// stoppedTotal. The entry is marked running with its run glyph. Exceptions of the drivers (no
// drivers, no tables, a cube the solver does not take) reach the caller and nothing runs.
EntryStart startEntrySearch(CubeList& list, int index, Solver solver);

// Asks the search of the running entry at `index` to stop and turns its run glyph off; the
// search's end handler clears `running`. An optimal search's pause begins now.
void stopEntrySearch(CubeList& list, int index);

// Asks the entry's optimal search to stop, if it has one, and notes when its pause began.
void pauseOptimalSearch(CubeList& list, int index);

}  // namespace qd
