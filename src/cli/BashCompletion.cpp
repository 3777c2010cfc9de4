#include "cli/BashCompletion.h"

#include <sstream>

#include "cli/Cli.h"

namespace qd::cli {

namespace {

// What follows an option on the command line, by the name its help gives the value.
enum class ValueKind { None, Directory, File, Other };

ValueKind valueKind(const OptionSpec& o) {
  if (o.valueName.empty()) return ValueKind::None;
  if (o.valueName == "DIR") return ValueKind::Directory;
  if (o.valueName.starts_with("OUT") || o.valueName.find("FILE") != std::string::npos ||
      o.valueName.find(".txt") != std::string::npos) {
    return ValueKind::File;
  }
  return ValueKind::Other;
}

// The option's spellings, "--output -o".
std::string spellings(const OptionSpec& o) {
  std::string words = "--" + o.longName;
  if (o.shortName) words += std::string(" -") + o.shortName;
  return words;
}

void append(std::string& list, const std::string& words) {
  list += (list.empty() ? "" : " ") + words;
}

// Single quotes for the shell; the names and value names never hold one, but be safe.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

}  // namespace

std::string bashCompletion(const CommandRegistry& registry) {
  std::string commands;
  for (const Command& c : registry.commands()) append(commands, c.name);
  std::string global;
  for (const OptionSpec& o : globalOptions()) append(global, spellings(o));

  std::ostringstream s;
  s << "# bash completion for quadrelle                         -*- shell-script -*-\n"
    << "# Made by `quadrelle --bash-completion` from the tables of `quadrelle --help`.\n\n"
    << "_quadrelle() {\n"
    << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
    << "    COMPREPLY=()\n"
    << "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
    << "        COMPREPLY=($(compgen -W " << quoted(commands + " " + global) << " -- \"$cur\"))\n"
    << "        return\n"
    << "    fi\n"
    << "    # Every option of the command; those followed by a directory, a file or another\n"
    << "    # value.\n"
    << "    local options dirs files values\n"
    << "    case ${COMP_WORDS[1]} in\n";
  for (const Command& c : registry.commands()) {
    std::string options, dirs, files, values;
    for (const OptionSpec& o : commandOptions(c)) {
      append(options, spellings(o));
      switch (valueKind(o)) {
        case ValueKind::Directory:
          append(dirs, spellings(o));
          break;
        case ValueKind::File:
          append(files, spellings(o));
          break;
        case ValueKind::Other:
          append(values, spellings(o));
          break;
        case ValueKind::None:
          break;
      }
    }
    s << "        " << quoted(c.name) << ")\n"
      << "            options=" << quoted(options) << " dirs=" << quoted(dirs)
      << " files=" << quoted(files) << " values=" << quoted(values) << " ;;\n";
  }
  s << "        *) return ;;\n"
    << "    esac\n"
    << "    if [[ \" $dirs \" == *\" $prev \"* ]]; then\n"
    << "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
    << "    elif [[ \" $files \" == *\" $prev \"* ]]; then\n"
    << "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
    << "    elif [[ \" $values \" == *\" $prev \"* ]]; then\n"
    << "        return\n"
    << "    elif [[ $cur == -* ]]; then\n"
    << "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
    << "    fi\n"
    << "}\n"
    << "# Operands are mostly files: bash offers them when nothing above matched.\n"
    << "complete -o default -F _quadrelle quadrelle\n";
  return s.str();
}

}  // namespace qd::cli
