// Whether this process is one rank of a job started by an MPI launcher (`mpirun -n N ...`).
// Plain environment checks, so every build can tell, with or without MPI support.
#pragma once

namespace qd::cli {

// The number of ranks the launcher started, 1 when not started by one.
int launchedRankCount();
// True when this build can speak MPI (configured with QUADRELLE_MPI).
bool mpiBuilt();

}  // namespace qd::cli
