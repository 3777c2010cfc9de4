#include "control/HugeSolver.h"

#include "settings/Options.h"
#include "tables/HugeTables.h"

namespace qd {

bool hugeSolverNeedsLoading(bool checked) { return checked && !bigPFLoaded(); }

bool applyHugeSolverChoice(bool checked, TableContext& ctx, Ui& ui, Options& options) {
  if (!hugeSolverNeedsLoading(checked)) {
    options.useBigTables = checked;
    return checked;
  }
  options.useBigTables = false;
  buildFlipConj(ctx.progress);
  options.useBigTables = loadOrCreateBigPF(ctx, ui);
  return options.useBigTables;
}

}  // namespace qd
