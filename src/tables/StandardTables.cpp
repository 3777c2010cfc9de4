#include "tables/StandardTables.h"

#include <atomic>
#include <system_error>

#include "cube/CubeDefs.h"
#include "cube/Symmetries.h"
#include "tables/CoordCube.h"
#include "tables/CoordTableFile.h"
#include "tables/IncompTables.h"
#include "tables/TableFile.h"

namespace qd {

static std::atomic<bool> tablesReady{false};

bool standardTablesReady() { return tablesReady.load(); }

void loadStandardTables(TableContext& ctx) {
  tablesReady = false;
  std::error_code ec;
  std::filesystem::create_directories(ctx.dataDir, ec);
  if (ec)
    throw TableError("Cannot create the data folder \"" + ctx.dataDir.string() +
                     "\": " + ec.message());
  try {
    // Until the sequence is over, another program that shares the folder waits here.
    TableFolderLock lock(ctx);
    buildSymmetryTables();
    buildTritDigits();
    buildMoveCubes();
    loadOrCreateRawFlipSlice(ctx);
    loadOrCreateCoordTables(ctx);
    loadOrCreateFlipUDsliceMove(ctx);
    ctx.progress.setPosition(80);
    ctx.progress.processPendingMessages();
    buildPruningTables(ctx);
    buildDistFromMod3();
    if (ctx.incompleteTables) buildIncompleteTables(&ctx.progress);
  } catch (const std::bad_alloc&) {
    throw TableError("Not enough memory for the search tables.");
  } catch (const std::filesystem::filesystem_error& e) {
    throw TableError(e.what());
  }
  tablesReady = true;
}

void freeStandardTables() {
  tablesReady = false;
  phase1PF.release();
  phase2P.release();
  fullCornerF.release();
  flipUDsliceSymMove.release();
}

}  // namespace qd
