// The raw move tables, the conjugation tables, the small symmetry classes and the derived
// tables of CoordCube.h, stored together in one table file. Building them costs a process
// about 0.1 s of CPU, several times what a short command needs for its search; reading them
// costs a few milliseconds.
#pragma once

#include <vector>

#include "tables/StandardTables.h"
#include "tables/TableFile.h"

namespace qd {

inline constexpr const char* kCoordTablesFile = "coordTables.move";

// The arrays of the file in their order; the file is their bytes laid end to end, each array
// row by row as in memory (little-endian words).
std::vector<TablePiece> coordTablePieces();

// Builds every array of the file in this process (on two cores).
void buildCoordTables(TableContext& ctx);

// Reads the file, or builds the arrays and stores them. A damaged file is set aside (with a
// notice) and rebuilt. In a folder where the file cannot be created (read-only), the arrays
// are built for this process only: they are needed, and the folder's other tables still serve.
void loadOrCreateCoordTables(TableContext& ctx);

}  // namespace qd
