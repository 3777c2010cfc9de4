// The table part of start-up: every standard table built or loaded, in dependency order, with
// the progress values the start-up bar shows.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/ProgressSink.h"

namespace qd {

// A table file could not be read or written, or a table could not be built. The message
// names the file and the cause.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TableContext {
  std::filesystem::path dataDir;
  ProgressSink& progress;
  // Told about things worth knowing that do not stop the sequence, such as a damaged file
  // that was set aside and is being rebuilt.
  std::function<void(const std::string&)> notice = [](const std::string&) {};
  // The incomplete-cube tables end the sequence. They take most of a short command's start-up,
  // so the commands that never search incomplete cubes leave them out.
  bool incompleteTables = true;
  // Threads of a table generation; 0: every core. The tables come out the same either way.
  unsigned generationThreads = 0;
  // False where a damaged file is set aside but not built again (the caller refuses to go on
  // and says how to build it), so that the notice does not promise a rebuild.
  bool rebuildsDamaged = true;
};

// Runs every step in order. Throws TableError when a step fails; the tables after it are then
// not built and must not be used.
void loadStandardTables(TableContext& ctx);

// True once loadStandardTables has completed.
bool standardTablesReady();

// The individual steps, in the order loadStandardTables runs them.
void buildTritDigits();
void loadOrCreateRawFlipSlice(TableContext& ctx);
// From here to buildConjTables, and buildUdEdgePermFromSlices: read from one file when it is
// there (CoordTableFile.h).
void buildSliceSortedClasses(TableContext& ctx);
void buildCornPermClasses(TableContext& ctx);
void buildMoveTables(TableContext& ctx);  // includes buildSliceSortedSymMove
void buildSliceSortedSymMove();
// Needs only the symmetry tables; start-up runs it on a second core beside buildMoveTables.
void buildConjTables();
void loadOrCreateFlipUDsliceMove(TableContext& ctx);
void buildPruningTables(TableContext& ctx);  // the four below
void buildCornPermPhase2Dist();
void loadOrCreatePhase1PF(TableContext& ctx);
void loadOrCreatePhase2P(TableContext& ctx);
void loadOrCreateFullCornerF(TableContext& ctx);
void buildUdEdgePermFromSlices();

// Releases the large pruning arrays (at shutdown).
void freeStandardTables();

}  // namespace qd
