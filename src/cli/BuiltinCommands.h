// The program's commands. A new command goes in a file of its own (e.g. TablesCommand.cpp)
// that defines a function returning its Command; declare it here and add it in
// BuiltinCommands.cpp. The order there is the order of the help text.
#pragma once

#include "cli/CommandRegistry.h"
#include "cli/ScanCommand.h"

namespace qd::cli {

// imageReader: how `scan` reads its images; empty in a build without Qt.
CommandRegistry builtinCommands(ImageReader imageReader = {});

Command demoCommand();
Command exportCommand();
Command tablesCommand();
Command batchCommand();
Command solveCommand();
Command optimalCommand();
Command serveCommand();
Command patternsCommand();
Command symmetryCommand();
Command incompleteCommand();
Command cosetCommand();
Command invertCommand();
Command faceletsCommand();
Command scrambleCommand();

}  // namespace qd::cli
