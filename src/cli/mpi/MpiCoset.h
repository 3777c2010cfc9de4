// `mpirun -n N quadrelle coset CUBE ...`: the coset explorer with every length split over the
// ranks of an MPI job. Built only with MPI.
#pragma once

#include <functional>

#include "cli/Command.h"

namespace qd::cli {

// The coset command when the launcher started more than one rank. Every rank loads its own
// tables and searches the subtrees rank 0 hands it, one length at a time; after each length
// the bit vectors are or-ed onto rank 0, which writes the same lines and the same OUT as a run
// on one machine. `interrupted` is polled on every rank: an interrupt seen anywhere stops all.
int runCosetAcrossRanks(CommandContext& ctx, const std::function<bool()>& interrupted);

}  // namespace qd::cli
