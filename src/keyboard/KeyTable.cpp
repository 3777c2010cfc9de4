/*
 * Finds the key and Shift state for a character: space, digits and letters by arithmetic on the
 * character code, the rest by searching a table.
 */
#include "keyboard/KeyTable.h"

#include <array>

namespace qd {

namespace {

struct Punctuation {
  char c;
  KeyStroke stroke;
};

// Marks a shifted key in the table, where 0 marks an unshifted one.
constexpr bool S = true;

// Everything printable that is not a letter, a digit or the space bar.
constexpr std::array<Punctuation, 32> kPunctuation = {{
    {'!', {49, S}},  {'"', {222, S}},  {'#', {51, S}},  {'$', {52, S}},   {'%', {53, S}},
    {'&', {55, S}},  {'\'', {222, 0}}, {'(', {57, S}},  {')', {48, S}},   {'*', {56, S}},
    {'+', {187, S}}, {',', {188, 0}},  {'-', {189, 0}}, {'.', {190, 0}},  {'/', {191, 0}},
    {':', {186, S}}, {';', {186, 0}},  {'<', {188, S}}, {'=', {187, 0}},  {'>', {190, S}},
    {'?', {191, S}}, {'@', {50, S}},   {'[', {219, 0}}, {'\\', {220, 0}}, {']', {221, 0}},
    {'^', {54, S}},  {'_', {189, S}},  {'`', {192, 0}}, {'{', {219, S}},  {'|', {220, S}},
    {'}', {221, S}}, {'~', {192, S}},
}};

}  // namespace

std::optional<KeyStroke> keyForChar(char c) {
  if (c == ' ') return KeyStroke{32, false};
  // A digit's character code is its key code: '7' is 55, the key that gives '&' with Shift.
  if (c >= '0' && c <= '9') return KeyStroke{c, false};
  if (c >= 'A' && c <= 'Z') return KeyStroke{c, true};
  // 'a' becomes 97 - 97 + 65 = 65, the key of 'A' without Shift.
  if (c >= 'a' && c <= 'z') return KeyStroke{c - 'a' + 'A', false};
  for (const Punctuation& p : kPunctuation)
    if (p.c == c) return p.stroke;
  return std::nullopt;
}

}  // namespace qd
