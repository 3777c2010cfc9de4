// The table of headless commands. Each command lives in its own file and is added to the
// program's registry in BuiltinCommands.cpp; tests build registries of their own.
#pragma once

#include <string_view>
#include <vector>

#include "cli/Command.h"

namespace qd::cli {

class CommandRegistry {
 public:
  // Throws std::logic_error for a duplicate or unnamed command, a command without handler, or
  // an option table that repeats a name or claims -h/--help.
  void add(Command command);
  const Command* find(std::string_view name) const;
  // In the order added, which is the order of the help text.
  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

}  // namespace qd::cli
