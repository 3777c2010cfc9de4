#include "cli/BatchCommand.h"

#include "cli/BatchRun.h"
#include "cli/BuiltinCommands.h"
#include "cli/CenterTableLoading.h"
#include "cli/CommonOptions.h"
#include "cli/Interrupt.h"
#include "cli/StrongTableLoading.h"
#include "cli/mpi/MpiLaunch.h"
#ifdef QUADRELLE_HAVE_MPI
#include "cli/mpi/MpiBatch.h"
#endif

namespace qd::cli {

int runBatch(CommandContext& ctx, const std::function<bool()>& interrupted) {
  const BatchJob job = batchJobFrom(ctx);
  const int ranks = launchedRankCount();
  if (ranks == 1) return runLocalBatch(ctx, job, interrupted);
  if (!mpiBuilt()) {
    // Every rank would solve the whole list and write the same OUT.
    ctx.err << kBatchWho << ": started as one of " << ranks
            << " MPI ranks, but this quadrelle was built without MPI (QUADRELLE_MPI); run it "
               "without mpirun, or use a build with MPI. Nothing was solved or written.\n";
    return ExitUsage;
  }
#ifdef QUADRELLE_HAVE_MPI
  return runMpiBatch(ctx, job, interrupted);
#else
  return ExitUsage;
#endif
}

Command batchCommand() {
  Command c;
  c.name = "batch";
  c.summary = "Solve every cube of a maneuver file and save the list";
  c.operands =
      "IN.txt\n"
      "  IN.txt is a maneuver file (one cube per line: a generating maneuver or a facelet\n"
      "  line). The cubes are solved as the autorun of the chosen solver does it, with at most\n"
      "  --threads search threads at once, and the list is saved to OUT.txt with the maneuvers\n"
      "  found. Ctrl-C (or SIGTERM) stops the searches and still saves. Exit code 0 when every\n"
      "  cube was solved, 2 when some line is no solvable cube (the others are still solved).\n"
      "  Under mpirun with several ranks, rank 0 hands the cubes to the other ranks, keeps the\n"
      "  finished ones in OUT.txt.partial until OUT.txt is written, and says how to go on with\n"
      "  --resume when the run is stopped";
  c.minOperands = c.maxOperands = 1;
  c.options = {
      {"output", 'o', "OUT.txt", "Maneuver file to write ('-': standard output)"},
      {"optimal", 0, "", "Use the optimal solver instead of the two-phase algorithm"},
      hugeOption(),
      strongOption(),
      {"stop-at", 0, "N",
       "Two-phase solver: a solution of at most N moves is good enough (default: stopAt of "
       "the data folder's cube.ini, else 20)"},
      classicOption(),
      tripleOption(),
      centerTwistsOption(false),
      threadsOption(),
      optimalThreadsOption("search-threads", 0),
      {"resume", 0, "FILE",
       "Skip the cubes FILE holds: the OUT.txt.partial a stopped run across MPI ranks left"},
      {"notation", 0, "NAME",
       "quadrelle only (the default): OUT.txt is a maneuver file that the program and the "
       "window read back, so its maneuvers keep the program's form (R U' F2  (3f)); wca is "
       "refused. For solutions in WCA notation: `quadrelle solve --notation wca - < IN.txt`"},
      dataDirOption(),
      createDataDirOption(),
  };
  c.run = [](CommandContext& ctx) {
    InterruptScope interrupt;
    return runBatch(ctx, [] { return InterruptScope::seen(); });
  };
  return c;
}

}  // namespace qd::cli
