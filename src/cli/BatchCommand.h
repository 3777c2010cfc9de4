// `quadrelle batch IN.txt -o OUT.txt [--optimal] [--stop-at N] [--threads N] [--data-dir DIR]`:
// every cube of a maneuver file solved by the autorun of the chosen solver, and the list saved.
#pragma once

#include <functional>

#include "cli/Command.h"

namespace qd::cli {

Command batchCommand();

// The command's body; `interrupted` is asked regularly whether to stop (Ctrl-C in the
// command), for the tests.
int runBatch(CommandContext& ctx, const std::function<bool()>& interrupted);

}  // namespace qd::cli
