// JSON output of the headless commands.
#pragma once

#include <string>
#include <string_view>

namespace qd::cli {

// s as a JSON string literal, quotes included, always valid UTF-8: well-formed UTF-8 sequences
// are kept, any other byte is read as Latin-1 (the maneuver files' older encoding) and written
// as its \u escape, and so are the control characters.
std::string jsonString(std::string_view s);

// The length of the well-formed UTF-8 sequence starting at s[i] (1 to 4), or 0 when the byte
// there starts none (a stray continuation byte, an overlong form, a surrogate, a cut-off
// sequence or a value past U+10FFFF).
size_t utf8SequenceLength(std::string_view s, size_t i);

}  // namespace qd::cli
