#include "tables/CoordTableFile.h"

#include <exception>
#include <memory>
#include <thread>

#include "tables/CoordCube.h"

namespace qd {

namespace {
template <typename T>
TablePiece piece(T& array) {
  return TablePiece{&array, sizeof array};
}
}  // namespace

std::vector<TablePiece> coordTablePieces() {
  // A new array goes at the end, with a new digest for the file.
  return {
      piece(sliceSortedRep),
      piece(cornPermRep),
      piece(cornPermClassOf),
      piece(twistMove),
      piece(flipMove),
      piece(sliceMove),
      piece(sliceSortedMove),
      piece(cornPermMove),
      piece(udEdgePermMove),
      piece(cornSliceMove),
      piece(centerTwistMove),
      piece(centerParityMove),
      piece(centerTwistParity),
      piece(slicePermParity),
      piece(cornPermKey),
      piece(sliceSortedSymMove),
      piece(twistConj),
      piece(cornSliceConj),
      piece(cornPermConj),
      piece(udEdgePermConj),
      piece(sliceSortedConj),
      piece(centerParityConj),
      piece(udEdgePermFromSlices),
  };
}

void buildCoordTables(TableContext& ctx) {
  buildSliceSortedClasses(ctx);
  buildCornPermClasses(ctx);
  // The conjugation tables and the phase-2 edge table depend only on the symmetries: build
  // them on the second core while this thread builds the move tables (and keeps the
  // progress display alive). The results are the same as built one after the other.
  std::exception_ptr sideError;
  std::thread side([&sideError] {
    try {
      buildConjTables();
      buildUdEdgePermFromSlices();
    } catch (...) {
      sideError = std::current_exception();
    }
  });
  try {
    buildMoveTables(ctx);
  } catch (...) {
    side.join();
    throw;
  }
  side.join();
  if (sideError) std::rethrow_exception(sideError);
}

void loadOrCreateCoordTables(TableContext& ctx) {
  const std::vector<TablePiece> pieces = coordTablePieces();
  if (readTableFilePieces(ctx, kCoordTablesFile, pieces)) {
    ctx.progress.setPosition(70);
    return;
  }
  std::unique_ptr<TableFileWriter> out;
  try {
    out = std::make_unique<TableFileWriter>(ctx, kCoordTablesFile);
  } catch (const TableError&) {
    // Unlike the other tables these take a moment to build, so a folder that cannot take the
    // file (shared read-only, made by an older version) still serves, as it did before.
  }
  buildCoordTables(ctx);
  if (!out) return;
  for (const TablePiece& p : pieces) out->write(p.data, p.bytes);
  out->commit();
}

}  // namespace qd
