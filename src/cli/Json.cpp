#include "cli/Json.h"

#include <cmath>

#include "cube/ManeuverText.h"
#include "cube/MessageQuote.h"

namespace qd::cli {

std::string utf8Text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8SequenceLength(s, i);
    if (n > 0) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    // A byte that is no UTF-8 is taken as the Latin-1 character of the same value.
    const auto b = static_cast<unsigned char>(s[i++]);
    out += static_cast<char>(0xC0 | (b >> 6));
    out += static_cast<char>(0x80 | (b & 0x3F));
  }
  return out;
}

std::string jsonString(std::string_view s) { return Json(utf8Text(s)).dump(); }

void writeJsonLine(std::ostream& out, const Json& record) { out << record.dump() << '\n'; }

Json solutionRecord(std::string_view input, std::string_view maneuverText, std::string_view moves,
                    int length, bool optimal, double seconds) {
  Json r;
  r["input"] = utf8Text(trimmed(input));
  r["maneuver"] = utf8Text(moves);
  r["length"] = length;
  r["optimal"] = optimal;
  r["comment"] = utf8Text(commentPart(maneuverText));
  // Milliseconds are what a timer shows; more digits would only be noise.
  r["seconds"] = std::round(seconds * 1000.0) / 1000.0;
  return r;
}

Json errorRecord(std::string_view input, std::string_view error) {
  Json r;
  r["input"] = utf8Text(trimmed(input));
  r["error"] = utf8Text(error);
  return r;
}

}  // namespace qd::cli
