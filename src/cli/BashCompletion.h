// The bash completion of quadrelle, made from the command table and the option tables that also
// make `--help`: a command or option added there is offered by itself.
#pragma once

#include <string>

#include "cli/CommandRegistry.h"

namespace qd::cli {

// A bash script that defines the completion function and registers it for "quadrelle".
std::string bashCompletion(const CommandRegistry& registry);

}  // namespace qd::cli
