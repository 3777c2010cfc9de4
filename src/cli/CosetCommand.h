// `quadrelle coset`: the coset explorer without a window.
#pragma once

#include <functional>

#include "cli/Command.h"

namespace qd::cli {

Command cosetCommand();

// The command's body with the interrupt test given, for the tests.
int runCoset(CommandContext& ctx, const std::function<bool()>& interrupted);

}  // namespace qd::cli
