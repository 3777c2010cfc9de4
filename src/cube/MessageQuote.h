// Input text quoted in an error message on stderr: short, and nothing in it that a terminal
// would act on.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// How many characters of an input line a message quotes at most.
constexpr size_t kMaxQuotedChars = 80;

// The first kMaxQuotedChars characters of text, followed by "..." when there are more; control
// characters and bytes that are no UTF-8 appear as \xNN (each counts as one character).
std::string messageQuote(std::string_view text);

// The length of the well-formed UTF-8 sequence starting at s[i] (1 to 4), or 0 when the byte
// there starts none (a stray continuation byte, an overlong form, a surrogate, a cut-off
// sequence or a value past U+10FFFF).
size_t utf8SequenceLength(std::string_view s, size_t i);

}  // namespace qd
