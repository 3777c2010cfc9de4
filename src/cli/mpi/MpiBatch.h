// `mpirun -n N quadrelle batch IN -o OUT ...`: rank 0 reads IN, hands the cubes one at a time to
// the other ranks as they become free, keeps every finished cube in OUT.partial, and writes OUT
// once at the end, as a run in one process writes it. Only in builds with MPI.
#pragma once

#include <functional>

#include "cli/Command.h"

namespace qd::cli {

struct BatchJob;

// Every rank of the job calls it. Returns the exit code of the run on rank 0, 0 on the others.
int runMpiBatch(CommandContext& ctx, const BatchJob& job, const std::function<bool()>& interrupted);

}  // namespace qd::cli
