// `batch` on a pool of worker threads, each with a solver object of its own that
// goes from cube to cube: no main loop, no autorun, no timer. Each entry gets the solve the
// window's autorun would give it (its stop length, mode and centre twists, only solutions
// shorter than the maneuver it has), so the saved list is the same.
#pragma once

#include <functional>

#include "cli/BatchRun.h"

namespace qd::cli {

// Solves the entries of the batch's list that the autorun would take, on `job`'s number of
// threads, reporting the finished count to `progress`. False when `interrupted` said stop:
// the entries keep the best maneuvers found until then.
bool solveTwoPhaseOnPool(const BatchJob& job, Batch& batch,
                         const std::function<bool()>& interrupted, ProgressSink& progress);
// The same for `batch --optimal`: each entry's optimal search as the autorun runs it (the
// threads per search it gives several at once, the huge table when asked for).
bool solveOptimalOnPool(const BatchJob& job, Batch& batch, const std::function<bool()>& interrupted,
                        ProgressSink& progress);

}  // namespace qd::cli
