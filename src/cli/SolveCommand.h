// `quadrelle solve`: two-phase solutions for cubes given on the command line or on stdin.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/Command.h"
#include "list/ListEntry.h"

namespace qd::cli {

Command solveCommand();

// The command's body with stdin given, for the tests.
int runSolve(CommandContext& ctx, std::istream& in);

// One CUBE operand read: a maneuver (the cube it generates), a 54-letter facelet string
// U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9, or a 48-letter facelet line of the maneuver files.
// Either the cube, solved state of its list fields, or what is wrong with the text.
struct CubeInput {
  std::optional<ListEntry> cube;
  std::string fault;
};
CubeInput readCubeInput(std::string_view text);

// Reports a CUBE operand that is no cube: a message naming it on ctx.err and, with --json, an
// {"input","error"} line on ctx.out.
void reportBadCube(CommandContext& ctx, std::string_view who, int number, std::string_view text,
                   const std::string& fault);

}  // namespace qd::cli
