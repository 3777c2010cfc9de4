#include "cli/mpi/MpiLaunch.h"

#include <cstdlib>
#include <string>

namespace qd::cli {

int launchedRankCount() {
  // Open MPI sets the first, MPICH and its relatives (Hydra, Slurm's PMI) the second.
  for (const char* var : {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    try {
      const int n = std::stoi(v);
      if (n > 0) return n;
    } catch (...) {
    }
  }
  return 1;
}

bool mpiBuilt() {
#ifdef QUADRELLE_HAVE_MPI
  return true;
#else
  return false;
#endif
}

}  // namespace qd::cli
