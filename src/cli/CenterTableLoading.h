// The centre-twist tables for the commands: "phase1CntPF.prun" loaded (or, when asked to,
// created) from the data directory of --data-dir, and sliceCenterTwistDist built, with the
// progress bar on stderr.
#pragma once

#include <string>
#include <string_view>

#include "cli/Command.h"
#include "cube/Notation.h"

namespace qd::cli {

// Makes the centre-twist tables ready; the standard tables must be loaded. Without `create` a
// missing "phase1CntPF.prun" is a TableError that names `quadrelle tables --center`; with it
// the file is created (this takes long). Messages go to ctx.err prefixed by who. Throws
// TableError when the tables cannot be had.
void ensureCenterTablesLoaded(CommandContext& ctx, std::string_view who, bool create = false);

// The error for a centre-twisted cube while the table is missing.
std::string centerTableMissingText();

// --center-twists: the centre twists of the cubes count.
OptionSpec centerTwistsOption(bool withTwistsPart = true);
// A CUBE operand: readCubeInput, or readCenterTwistedCubeInput under --center-twists.
CubeInput readCubeOperand(const ParsedArgs& args, std::string_view text);

}  // namespace qd::cli
