#include "cli/Cli.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "cli/BashCompletion.h"
#include "cli/CommonOptions.h"
#include "cli/ManPage.h"

namespace qd::cli {

namespace {

constexpr const char* kProgram = "quadrelle";

const OptionSpec kHelpOption{"help", 'h', "", "Show this help and exit"};

// Words of `text` in lines of at most `width` columns (a longer word gets a line of its own).
std::vector<std::string> wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

void writeOptions(std::ostream& s, const std::vector<OptionSpec>& options) {
  constexpr size_t kLineWidth = 100;
  size_t width = 0;
  for (const auto& o : options) width = std::max(width, optionLabel(o).size());
  const size_t indent = 2 + width + 2;
  const size_t helpWidth = kLineWidth > indent + 30 ? kLineWidth - indent : 30;
  for (const auto& o : options) {
    std::string label = optionLabel(o);
    std::vector<std::string> lines = wrap(o.help, helpWidth);
    s << "  " << label << std::string(width - label.size() + 2, ' ') << lines[0] << '\n';
    for (size_t i = 1; i < lines.size(); ++i) s << std::string(indent, ' ') << lines[i] << '\n';
  }
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

const std::vector<OptionSpec>& globalOptions() {
  static const std::vector<OptionSpec> options{
      kHelpOption,
      {"version", 0, "", "Print the version and exit"},
  };
  return options;
}

std::vector<OptionSpec> commandOptions(const Command& command) {
  std::vector<OptionSpec> options = command.options;
  options.push_back(kHelpOption);
  return options;
}

std::string optionLabel(const OptionSpec& o) {
  std::string label = o.shortName ? std::string("-") + o.shortName + ", " : "    ";
  label += "--" + o.longName;
  if (!o.valueName.empty()) label += " " + o.valueName;
  return label;
}

OperandsText splitOperands(const std::string& operands) {
  OperandsText text;
  std::istringstream lines(operands);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first) {
      text.usage = line;
      first = false;
      continue;
    }
    const size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) text.details.push_back(line.substr(start));
  }
  return text;
}

const std::vector<NotationRow>& notationRows() {
  static const std::vector<NotationRow> rows{
      {"R U R' U'", "face turns U R F D L B, clockwise as seen on the face"},
      {"R2 R' R2' R'2",
       "a half turn, an anticlockwise turn (also R3, R-, R-1, R\u00B2 and the "
       "apostrophes \u2019 \u00B4 `)"},
      {"Rw r", "a wide turn: R with the middle layer (Uw u, Fw f, Dw d, Lw l, Bw b alike)"},
      {"M E S", "a middle slice: M turns as L, E as D, S as F"},
      {"x y z", "the whole cube, turned as R, U and F"},
      {"(R U R' U')3", "a group, repeated; groups nest, (R U)' is the group undone"},
      {"[R, U]", "a commutator: R U R' U'"},
      {"[R U R': D]", "a conjugate: R U R' D R U' R'"},
      {"Rs Ra", "the slice R L' and the anti-slice R L"},
      {"R U (18f) //name", "a trailing ( ... ) that holds no moves is a comment; // starts a name"},
  };
  return rows;
}

const std::vector<std::string>& notationNotes() {
  static const std::vector<std::string> notes{
      "Moves may be written together (RUR'U'). The cube a maneuver describes is the position it "
      "produces, turned as a whole so that the centres are home: \"M2 U M2 U2 M2 U M2\", "
      "\"r U R' U' r' F R F'\" and \"x R2 D2 R U R' D2 R U' R x'\" are read as cubers mean "
      "them.",
      "The number after a move counts quarter turns, 1 to 3: R4 is refused (write (R)4).",
  };
  return notes;
}

std::string notationHelp() {
  std::ostringstream s;
  s << "Maneuvers (CUBE operands):\n";
  size_t width = 0;
  for (const NotationRow& r : notationRows()) width = std::max(width, r.example.size());
  for (const NotationRow& r : notationRows()) {
    const std::vector<std::string> lines = wrap(r.meaning, 92 - width);
    s << "  " << r.example << std::string(width - r.example.size() + 2, ' ') << lines[0] << '\n';
    for (size_t i = 1; i < lines.size(); ++i) s << std::string(width + 4, ' ') << lines[i] << '\n';
  }
  for (const std::string& note : notationNotes())
    for (const std::string& line : wrap(note, 92)) s << "  " << line << '\n';
  return s.str();
}

std::string versionText() { return std::string("Quadrelle ") + QUADRELLE_VERSION; }

std::string programHelp(const CommandRegistry& registry) {
  std::ostringstream s;
  s << "Usage: " << kProgram << " [COMMAND [OPTIONS] [OPERANDS]]\n"
    << "       " << kProgram << " FILE\n\n"
    << versionText() << ", a workbench for the 3x3x3 cube. Without a command it opens its\n"
    << "window (with FILE, an existing maneuver file, loaded); with a command it works\n"
    << "headless: data on stdout, messages on stderr.\n\n"
    << "Commands:\n";
  size_t width = 0;
  for (const Command& c : registry.commands()) width = std::max(width, c.name.size());
  for (const Command& c : registry.commands()) {
    s << "  " << c.name << std::string(width - c.name.size() + 2, ' ') << c.summary << '\n';
  }
  s << "\nOptions:\n";
  writeOptions(s, globalOptions());
  s << '\n' << notationHelp();
  s << "\nRun '" << kProgram << " COMMAND --help' for the options of a command.\n"
    << "Exit status: 0 success, 1 the run failed, 2 bad input or usage.\n";
  return s.str();
}

std::string commandHelp(const Command& command) {
  std::ostringstream s;
  s << "Usage: " << kProgram << ' ' << command.name << " [OPTIONS]";
  if (!command.operands.empty()) s << ' ' << command.operands;
  s << "\n\n" << command.summary << "\n\nOptions:\n";
  writeOptions(s, commandOptions(command));
  if (command.readsManeuvers) s << '\n' << notationHelp();
  return s.str();
}

namespace {

int runUnchecked(const std::vector<std::string>& args, const CommandRegistry& registry,
                 std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << programHelp(registry);
    return ExitUsage;
  }
  const std::string& first = args[0];
  if (isHelp(first)) {
    out << programHelp(registry);
    return ExitOk;
  }
  if (first == "--version") {
    out << versionText() << '\n';
    return ExitOk;
  }
  // Not in the help: the build makes the man page and the bash completion with these, from the
  // same tables as the help, so the three cannot disagree.
  if (first == "--man" || first == "--bash-completion") {
    if (args.size() > 1) {
      err << kProgram << ": " << first << " takes no arguments\n";
      return ExitUsage;
    }
    out << (first == "--man" ? manPage(registry) : bashCompletion(registry));
    return ExitOk;
  }
  std::vector<std::string> names;
  for (const Command& c : registry.commands()) names.push_back(c.name);
  if (first.size() > 1 && first[0] == '-') {
    std::vector<std::string> global;
    for (const OptionSpec& o : globalOptions()) global.push_back(o.longName);
    std::string hint = first.rfind("--", 0) == 0 ? didYouMean(first.substr(2), global, "--") : "";
    // A command written as an option ("--solve").
    if (hint.empty()) hint = didYouMean(first.substr(first.find_first_not_of('-')), names);
    err << kProgram << ": unknown option '" << first << "'" << hint << "\nTry '" << kProgram
        << " --help'.\n";
    return ExitUsage;
  }
  const Command* command = registry.find(first);
  if (!command) {
    err << kProgram << ": unknown command '" << first << "'" << didYouMean(first, names)
        << "\nTry '" << kProgram << " --help'.\n";
    return ExitUsage;
  }

  const std::string who = std::string(kProgram) + ' ' + command->name;
  try {
    ParsedArgs parsed = parseArgs(commandOptions(*command), {args.begin() + 1, args.end()});
    if (parsed.has("help")) {
      out << commandHelp(*command);
      return ExitOk;
    }
    const int n = static_cast<int>(parsed.operands().size());
    if (n < command->minOperands) {
      throw UsageError(command->operands.empty() ? "missing operand"
                                                 : "missing operand: " + command->operands);
    }
    if (command->maxOperands >= 0 && n > command->maxOperands) {
      throw UsageError("unexpected operand '" + parsed.operands()[command->maxOperands] + "'");
    }
    CommandContext context{parsed, out, err};
    return command->run(context);
  } catch (const UsageError& e) {
    err << who << ": " << e.what() << "\nTry '" << who << " --help'.\n";
    return ExitUsage;
  } catch (const std::exception& e) {
    err << who << ": error: " << e.what() << '\n';
    return ExitFailure;
  }
}

}  // namespace

int runCli(const std::vector<std::string>& args, const CommandRegistry& registry, std::ostream& out,
           std::ostream& err) {
  const int rc = runUnchecked(args, registry, out, err);
  // Data that never reached its destination (a full disk, /dev/full, a closed file) is a failed
  // run, whatever the command thought of it: the caller must not take a cut-off answer.
  errno = 0;
  out.flush();
  if (out) return rc;
  const int error = errno;
  std::string who = kProgram;
  if (!args.empty() && registry.find(args[0])) who += ' ' + args[0];
  err << who << ": error: the output could not be written"
      << (error ? std::string(" (") + std::strerror(error) + ")" : std::string()) << '\n';
  return ExitFailure;
}

}  // namespace qd::cli
