#include "cli/BuiltinCommands.h"

#include <utility>

namespace qd::cli {

CommandRegistry builtinCommands(ImageReader imageReader) {
  CommandRegistry registry;
  registry.add(demoCommand());
  registry.add(exportCommand());
  registry.add(tablesCommand());
  registry.add(batchCommand());
  registry.add(solveCommand());
  registry.add(optimalCommand());
  registry.add(scrambleCommand());
  registry.add(invertCommand());
  registry.add(faceletsCommand());
  registry.add(serveCommand());
  registry.add(patternsCommand());
  registry.add(symmetryCommand());
  registry.add(incompleteCommand());
  registry.add(cosetCommand());
  registry.add(scanCommand(std::move(imageReader)));
  return registry;
}

}  // namespace qd::cli
