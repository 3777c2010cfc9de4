// Input text quoted in an error message on stderr: short, and nothing in it that a terminal
// would act on.
#pragma once

#include <string>
#include <string_view>

namespace qd::cli {

// How many characters of an input line a message quotes at most.
constexpr size_t kMaxQuotedChars = 80;

// The first kMaxQuotedChars characters of text, followed by "..." when there are more; control
// characters and bytes that are no UTF-8 appear as \xNN (each counts as one character).
std::string messageQuote(std::string_view text);

}  // namespace qd::cli
