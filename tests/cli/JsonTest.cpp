// Text from the input as the commands print it: JSON strings and quotes in messages.
#include "cli/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "cube/MessageQuote.h"

namespace qd::cli {
namespace {

TEST(JsonStringTest, IsAlwaysValidUtf8) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"R U' //x", R"("R U' //x")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"tab\there\r\n", R"("tab\there\r\n")"},
      {"\x01\x1F", R"("\u0001\u001f")"},
      {"\x7F", "\"\x7F\""},
      // Well-formed UTF-8 stays as it is.
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 R\xC2\xB2",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 R\xC2\xB2\""},
      // Latin-1 bytes (an old maneuver file) become their characters.
      {"caf\xE9", "\"caf\xC3\xA9\""},
      {"R\xB2 U", "\"R\xC2\xB2 U\""},
      {"\xFF\xFE", "\"\xC3\xBF\xC3\xBE\""},
      // Broken sequences: each byte on its own.
      {"\x80", "\"\xC2\x80\""},                                      // continuation without a lead
      {"\xC3", "\"\xC3\x83\""},                                      // cut off at the end
      {"\xE2\x82 x", "\"\xC3\xA2\xC2\x82 x\""},                      // cut off before a blank
      {"\xC0\xAF", "\"\xC3\x80\xC2\xAF\""},                          // overlong '/'
      {"\xE0\x80\xAF", "\"\xC3\xA0\xC2\x80\xC2\xAF\""},              // overlong, three bytes
      {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xC2\x80\""},              // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", "\"\xC3\xB4\xC2\x90\xC2\x80\xC2\x80\""},  // past U+10FFFF
      {std::string("a\0b", 3), R"("a\u0000b")"},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.in), c.out) << c.in;
}

TEST(MessageQuoteTest, ShortAndHarmless) {
  const std::string eighty(80, 'R');
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"R U2 x", "R U2 x"},
      {eighty, eighty},
      {eighty + "U", eighty + "..."},
      {std::string(100000, 'F'), std::string(80, 'F') + "..."},
      // A terminal's escape sequence and other control bytes are shown, not sent.
      {"R\x1B[2JU", "R\\x1B[2JU"},
      {"a\tb", "a\\x09b"},
      {"caf\xE9", "caf\\xE9"},
      // Characters, not bytes, are counted, and none is cut in half.
      {std::string(79, 'R') + "\xC3\xA9\xC3\xA9", std::string(79, 'R') + "\xC3\xA9..."},
  };
  for (const auto& c : cases) EXPECT_EQ(messageQuote(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qd::cli
