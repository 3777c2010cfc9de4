// JSON output of the headless commands.
#pragma once

#include <string>
#include <string_view>

namespace qd::cli {

// s as a JSON string literal, quotes included, always valid UTF-8: well-formed UTF-8 sequences
// are kept, any other byte is read as Latin-1 (the maneuver files' older encoding) and written
// as its \u escape, and so are the control characters.
std::string jsonString(std::string_view s);

}  // namespace qd::cli
