// JSON output of the headless commands.
#pragma once

#include <string>
#include <string_view>

namespace qd::cli {

// s as a JSON string literal, quotes included.
std::string jsonString(std::string_view s);

}  // namespace qd::cli
