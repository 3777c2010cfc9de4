// The "Huge Optimal Solver" dialog's logic: its check box and OK, which switch the option
// useBigTables and load (or create) the huge table behind it.
#pragma once

#include "tables/StandardTables.h"

namespace qd {

class Ui;
struct Options;

// "Use Huge Optimal Solver" may be changed only while the list is empty: searches made earlier
// keep the table they were made with.
inline bool hugeSolverCheckEnabled(bool listEmpty) { return listEmpty; }

// True when OK has to load the table first (the box checked, bigPF not in memory yet): the
// caller disables the search and file commands around applyHugeSolverChoice then.
bool hugeSolverNeedsLoading(bool checked);

// OK of the dialog. Unchecked, or with bigPF already in memory: useBigTables follows the box.
// Otherwise builds flipConj and loads or creates bigPF (asking first); useBigTables becomes true
// only when the table is in memory, and on any failure (already shown to the user) or a
// declined creation it is switched off. Returns the new useBigTables, which the box shows.
bool applyHugeSolverChoice(bool checked, TableContext& ctx, Ui& ui, Options& options);

}  // namespace qd
