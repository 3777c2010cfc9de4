#include "cli/BuiltinCommands.h"

namespace qd::cli {

CommandRegistry builtinCommands() {
  CommandRegistry registry;
  registry.add(demoCommand());
  registry.add(exportCommand());
  registry.add(tablesCommand());
  registry.add(batchCommand());
  registry.add(solveCommand());
  registry.add(optimalCommand());
  registry.add(serveCommand());
  registry.add(patternsCommand());
  registry.add(symmetryCommand());
  registry.add(incompleteCommand());
  return registry;
}

}  // namespace qd::cli
