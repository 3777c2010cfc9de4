// The -o OUT of the commands that write a file; OUT "-" is standard output.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/Command.h"

namespace qd::cli {

// True for "-".
bool isStdoutName(const std::filesystem::path& out);

// OUT as messages name it: "standard output" for "-".
std::string outputName(const std::filesystem::path& out);

// Writes text to the command's standard output; throws FileError when that fails (a closed
// pipe, a full disk behind a redirection).
void writeToStdout(CommandContext& ctx, std::string_view text);

}  // namespace qd::cli
