// JSON output of the headless commands: one record per line, written by the JSON library.
//
// A solving command's record of one cube has the same fields in every command:
//   "input"     the cube as given,
//   "maneuver"  the moves only (empty for a solved cube),
//   "length"    the number of face turns,
//   "optimal"   true when no shorter maneuver exists (an optimal solve), false otherwise,
//   "comment"   the maneuver's length comment as the text output writes it, e.g. "(18f*)",
//   "seconds"   the time of the search,
// followed by what one command alone knows ("passes", "nodes"). "milliseconds" of `solve` is
// deprecated: it stays for one release beside "seconds". A cube that is none gives
// {"input", "error"}.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace qd::cli {

// Fields in the order they are set.
using Json = nlohmann::ordered_json;

// s as valid UTF-8: well-formed UTF-8 sequences are kept, any other byte is read as Latin-1 (the
// maneuver files' older encoding).
std::string utf8Text(std::string_view s);

// s as a JSON string literal, quotes included, always valid UTF-8 (see utf8Text); control
// characters are escaped.
std::string jsonString(std::string_view s);

// The record as one line.
void writeJsonLine(std::ostream& out, const Json& record);

// The common fields of a solved cube's record. `maneuverText` is the maneuver as the text output
// prints it (moves, then the comment); `moves` what "maneuver" holds (the same moves, or their
// other notation).
Json solutionRecord(std::string_view input, std::string_view maneuverText, std::string_view moves,
                    int length, bool optimal, double seconds);

// {"input", "error"}.
Json errorRecord(std::string_view input, std::string_view error);

}  // namespace qd::cli
