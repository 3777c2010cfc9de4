#include "cli/CommandRegistry.h"

#include <set>
#include <stdexcept>

namespace qd::cli {

void CommandRegistry::add(Command command) {
  const std::string& name = command.name;
  if (name.empty() || name[0] == '-') throw std::logic_error("command without a proper name");
  if (find(name)) throw std::logic_error("command '" + name + "' registered twice");
  if (!command.run) throw std::logic_error("command '" + name + "' has no handler");
  std::set<std::string> longNames{"help"};
  std::set<char> shortNames{'h'};
  for (const OptionSpec& o : command.options) {
    if (o.longName.empty() || !longNames.insert(o.longName).second ||
        (o.shortName != 0 && !shortNames.insert(o.shortName).second)) {
      throw std::logic_error("command '" + name + "': option '" + o.longName +
                             "' is unnamed or declared twice");
    }
  }
  commands_.push_back(std::move(command));
}

const Command* CommandRegistry::find(std::string_view name) const {
  for (const Command& c : commands_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace qd::cli
