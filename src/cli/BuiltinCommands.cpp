#include "cli/BuiltinCommands.h"

namespace qd::cli {

CommandRegistry builtinCommands() {
  CommandRegistry registry;
  registry.add(demoCommand());
  registry.add(exportCommand());
  return registry;
}

}  // namespace qd::cli
