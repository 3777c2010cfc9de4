// The keys of the US English keyboard: which virtual key, with or without Shift, gives each
// printable character. The codes are those of the common desktop virtual-key numbering, so the
// table does not depend on the keyboard layout of the machine that sends the keys.
#pragma once

#include <optional>

namespace qd {

// Virtual keys that are not characters of the table.
constexpr int kVkBack = 8;
constexpr int kVkTab = 9;
constexpr int kVkReturn = 13;
constexpr int kVkShift = 16;

struct KeyStroke {
  int key = 0;  // virtual-key code
  bool shift = false;

  bool operator==(const KeyStroke&) const = default;
};

// The key for a printable character (32..126); none for any other.
std::optional<KeyStroke> keyForChar(char c);

}  // namespace qd
