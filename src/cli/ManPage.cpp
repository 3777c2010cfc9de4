#include "cli/ManPage.h"

#include <sstream>

#include "cli/Cli.h"

namespace qd::cli {

namespace {

// The version in the page's header, e.g. "Quadrelle 4.64".
std::string header() {
  return ".TH QUADRELLE 1 \"\" \"" + roffText(versionText()) + "\" \"User Commands\"\n";
}

// "-o, --output OUT" in bold names and an italic value.
std::string optionTag(const OptionSpec& o) {
  std::string tag;
  if (o.shortName) tag += std::string("\\fB\\-") + o.shortName + "\\fR, ";
  tag += "\\fB" + roffText("--" + o.longName) + "\\fR";
  if (!o.valueName.empty()) tag += " \\fI" + roffText(o.valueName) + "\\fR";
  return tag;
}

void writeOptions(std::ostream& s, const std::vector<OptionSpec>& options) {
  for (const OptionSpec& o : options) {
    s << ".TP\n" << optionTag(o) << '\n' << roffText(o.help) << '\n';
  }
}

void writeCommand(std::ostream& s, const Command& c) {
  const OperandsText operands = splitOperands(c.operands);
  std::string usage = "quadrelle " + c.name + " [OPTIONS]";
  if (!operands.usage.empty()) usage += " " + operands.usage;
  // The heading on a line of its own, so quotes in it need no care.
  s << ".SS\n" << roffText(usage) << '\n' << roffText(c.summary) << '\n';
  if (!operands.details.empty()) {
    s << ".PP\n";
    for (const std::string& line : operands.details) s << roffText(line) << '\n';
  }
  writeOptions(s, commandOptions(c));
}

}  // namespace

std::string roffText(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char ch : text) {
    if (lineStart && (ch == '.' || ch == '\'')) out += "\\&";
    lineStart = ch == '\n';
    if (ch == '\\') {
      out += "\\e";
    } else if (ch == '-') {
      out += "\\-";
    } else {
      out += ch;
    }
  }
  return out;
}

std::string manPage(const CommandRegistry& registry) {
  std::ostringstream s;
  s << header()
    // No hyphenation and a ragged right edge: option names and maneuvers stay whole.
    << ".nh\n.ad l\n"
    << ".SH NAME\nquadrelle \\- a workbench for the 3x3x3 cube: solve, search and explore\n"
    << ".SH SYNOPSIS\n.B quadrelle\n[\\fIFILE\\fR]\n.br\n.B quadrelle\n.I "
       "COMMAND\n[\\fIOPTIONS\\fR] "
       "[\\fIOPERANDS\\fR]\n.br\n.B quadrelle\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
    << ".SH DESCRIPTION\n"
    << "Quadrelle is a desktop workbench for the 3x3x3 cube puzzle. Without a command it opens "
       "its window: a list of cubes with their solving maneuvers, a facelet editor, the pattern "
       "and symmetry editors, the incomplete-cube search and the web cam scanner. With "
       "\\fIFILE\\fR, "
       "an existing maneuver file that is no command's name, the window opens with that file "
       "loaded.\n"
    << ".PP\n"
    << "With a command it works headless: data goes to standard output, messages and progress "
       "to standard error.\n"
    << ".PP\n"
    << "On the first run Quadrelle creates its move and pruning tables (about 64 MB); later runs "
       "load them.\n"
    << ".SH OPTIONS\n";
  writeOptions(s, globalOptions());
  s << ".SH COMMANDS\n";
  for (const Command& c : registry.commands()) writeCommand(s, c);
  s << ".SH MANEUVERS\n"
    << "Every \\fICUBE\\fR operand that is no facelet string is a maneuver, read in this "
       "notation:\n";
  for (const NotationRow& r : notationRows())
    s << ".TP\n.B " << roffText(r.example) << '\n' << roffText(r.meaning) << '\n';
  for (const std::string& note : notationNotes()) s << ".PP\n" << roffText(note) << '\n';
  s << ".SH EXIT STATUS\n"
    << ".TP\n.B 0\nSuccess.\n"
    << ".TP\n.B 1\nThe run failed (input/output, tables, an interrupted search).\n"
    << ".TP\n.B 2\nBad input or usage.\n"
    << ".SH ENVIRONMENT\n"
    << ".TP\n.B QUADRELLE_DATA_DIR\n"
    << "The folder of the table files and of cube.ini, unless \\fB\\-\\-data\\-dir\\fR names "
       "one.\n"
    << ".TP\n.B XDG_CACHE_HOME\n"
    << "Where an installed program keeps its table files: "
       "\\fI$XDG_CACHE_HOME/quadrelle\\fR (default \\fI~/.cache/quadrelle\\fR).\n"
    << ".TP\n.B XDG_CONFIG_HOME\n"
    << "Where an installed program keeps cube.ini: \\fI$XDG_CONFIG_HOME/quadrelle\\fR (default "
       "\\fI~/.config/quadrelle\\fR).\n"
    << ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY\n"
    << "The window needs one of them; the commands need neither.\n"
    << ".SH FILES\n"
    << ".TP\n.I ~/.config/quadrelle/cube.ini\n"
    << "The settings: colour scheme, two-phase options, web server, autorun.\n"
    << ".TP\n.I ~/.cache/quadrelle\n"
    << "The table files. They can always be made again; \\fBquadrelle tables\\fR makes them "
       "ahead of time.\n"
    << ".TP\n.I ~/.config/quadrelle/result1.txt\\fR, ... \\fIfaces/\n"
    << "Templates and face images of the web service placed here replace the shipped ones.\n"
    << ".TP\n.I /usr/share/quadrelle/web\n"
    << "The shipped templates and face images of the web service (under the prefix the program "
       "is installed in).\n"
    << ".TP\n.I /usr/share/doc/quadrelle/index.html\n"
    << "The user help, which Help > Contents opens.\n";
  return s.str();
}

}  // namespace qd::cli
