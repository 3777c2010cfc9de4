#include "cli/Json.h"

#include <cstdio>

#include "cube/MessageQuote.h"

namespace qd::cli {

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++i;
      continue;
    }
    const size_t n = utf8SequenceLength(s, i);
    if (b < 0x20 || b == 0x7F || n == 0) {
      // A byte that is no UTF-8 is taken as the Latin-1 character of the same value.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", b);
      out += buf;
      ++i;
      continue;
    }
    out.append(s, i, n);
    i += n;
  }
  return out + "\"";
}

}  // namespace qd::cli
