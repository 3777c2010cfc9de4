// What a headless command declares: its name, a one-line summary, its operands and its option
// table, and the handler. The help text is made from these declarations alone.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Args.h"

namespace qd::cli {

enum ExitCode : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

struct CommandContext {
  const ParsedArgs& args;
  std::ostream& out;  // data
  std::ostream& err;  // messages and progress
};

struct Command {
  std::string name;
  std::string summary;   // one line for the command list
  std::string operands;  // usage text of the operands, e.g. "[FILE...]"; empty for none
  int minOperands = 0;
  int maxOperands = 0;              // -1: any number
  std::vector<OptionSpec> options;  // -h/--help is added by the frame
  // Its operands are cubes or maneuvers: its help lists the maneuver notation.
  bool readsManeuvers = false;
  // Returns the exit code. Throw UsageError for bad input (exit 2); any other exception is a
  // failure of the run (exit 1). Both messages go to stderr.
  std::function<int(CommandContext&)> run;
};

}  // namespace qd::cli
