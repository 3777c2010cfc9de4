// `quadrelle solve`: two-phase solutions for cubes given on the command line or on stdin.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/Command.h"
#include "cube/Notation.h"  // a CUBE operand is read by readCubeInput

namespace qd::cli {

Command solveCommand();

// The command's body with stdin given, for the tests.
int runSolve(CommandContext& ctx, std::istream& in);

// Reports a CUBE operand that is no cube: a message naming it on ctx.err and, with --json, an
// {"input","error"} line on ctx.out.
void reportBadCube(CommandContext& ctx, std::string_view who, int number, std::string_view text,
                   const std::string& fault);

}  // namespace qd::cli
