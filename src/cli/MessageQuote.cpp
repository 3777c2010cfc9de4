#include "cli/MessageQuote.h"

#include <cstdio>

#include "cli/Json.h"

namespace qd::cli {

std::string messageQuote(std::string_view text) {
  std::string out;
  size_t chars = 0;
  size_t i = 0;
  while (i < text.size() && chars < kMaxQuotedChars) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = utf8SequenceLength(text, i);
    if (b < 0x20 || b == 0x7F || n == 0) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
    ++chars;
  }
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace qd::cli
