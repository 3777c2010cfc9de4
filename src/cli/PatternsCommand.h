// `quadrelle patterns`: every legal cube whose six faces show the given 3x3 patterns.
#pragma once

#include <functional>

#include "cli/Command.h"

namespace qd::cli {

Command patternsCommand();

// The command's body with the interrupt test given, for the tests.
int runPatterns(CommandContext& ctx, const std::function<bool()>& interrupted);

}  // namespace qd::cli
