// `quadrelle symmetry`: every cube with a chosen symmetry (and anti-symmetry).
#pragma once

#include <functional>

#include "cli/Command.h"

namespace qd::cli {

Command symmetryCommand();

// The command's body with the interrupt test given, for the tests.
int runSymmetry(CommandContext& ctx, const std::function<bool()>& interrupted);

}  // namespace qd::cli
