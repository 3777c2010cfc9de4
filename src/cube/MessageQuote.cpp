/*
 * Turns arbitrary bytes into text fit for a message: well-formed UTF-8 characters are copied
 * whole, control characters and broken bytes become hex escapes. The length function returns 0 for
 * a broken sequence, which tells the quoting loop to escape.
 */
#include "cube/MessageQuote.h"

#include <cstdio>

namespace qd {

size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // Checked before any later byte is read, so a sequence cut off by the end of the text counts as
  // broken.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return n;
}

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
      // Only one byte is consumed, so a good character behind a broken lead byte survives: C3 41
      // becomes \xC3A.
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

}  // namespace qd
