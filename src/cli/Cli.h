// The headless front end: `quadrelle COMMAND [OPTIONS] [OPERANDS]`, `--help`, `--version`.
// Data goes to `out`, messages to `err`. Returns the exit code: 0 success, 1 failure of the
// run, 2 bad input or usage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandRegistry.h"

namespace qd::cli {

// `args` are the arguments after the program name.
int runCli(const std::vector<std::string>& args, const CommandRegistry& registry, std::ostream& out,
           std::ostream& err);

// "Quadrelle 4.64"
std::string versionText();
// The program's help: usage, the commands with their summaries, the global options.
std::string programHelp(const CommandRegistry& registry);
// One command's help: usage line, summary, its options.
std::string commandHelp(const Command& command);

// The maneuver notation every CUBE operand is read in: (example, meaning) rows, and the
// lines said after them.
struct NotationRow {
  std::string example;
  std::string meaning;
};
const std::vector<NotationRow>& notationRows();
const std::vector<std::string>& notationNotes();
// The rows and notes as the help prints them, under the heading "Maneuvers:".
std::string notationHelp();

// The tables the help is made of, for the other forms made from them (man page, completion).
// The options that stand in place of a command: --help and --version.
const std::vector<OptionSpec>& globalOptions();
// A command's options as its help lists them, -h/--help last.
std::vector<OptionSpec> commandOptions(const Command& command);
// "-o, --output OUT" or "    --json": an option as the help lists it.
std::string optionLabel(const OptionSpec& option);
// A command's operands split into the usage text ("CUBE... | -") and the lines that explain
// them (each without its indentation; none for most commands).
struct OperandsText {
  std::string usage;
  std::vector<std::string> details;
};
OperandsText splitOperands(const std::string& operands);

}  // namespace qd::cli
