#include "cli/BuiltinCommands.h"

namespace qd::cli {

CommandRegistry builtinCommands() {
  CommandRegistry registry;
  registry.add(demoCommand());
  return registry;
}

}  // namespace qd::cli
