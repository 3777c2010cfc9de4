// The manual page quadrelle(1), in roff, made from the command table and the option tables that
// also make `--help`: a command or option added there appears here by itself.
#pragma once

#include <string>
#include <string_view>

#include "cli/CommandRegistry.h"

namespace qd::cli {

std::string manPage(const CommandRegistry& registry);

// Plain text as roff shows it literally: backslashes and hyphens escaped, a line that would
// start with a control character ('.' or '\'') guarded.
std::string roffText(std::string_view text);

}  // namespace qd::cli
