// `quadrelle optimal`: provably shortest solutions (face-turn metric) for cubes given on the
// command line or on stdin.
#pragma once

#include <istream>

#include "cli/Command.h"

namespace qd::cli {

Command optimalCommand();

// The command's body with stdin given, for the tests.
int runOptimal(CommandContext& ctx, std::istream& in);

}  // namespace qd::cli
