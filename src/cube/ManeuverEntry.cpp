/*
 * Typed maneuver text is applied to a cube in two stages: it is first rewritten so that every
 * power is one character, then scanned for face letters that turn the cube in place. Parenthesised
 * groups are peeled off from the left, each repeated by the number behind it. The check for
 * unusable text reads the raw input, touches no cube and is not called by the reader, so a caller
 * has to run it first.
 */
#include "cube/ManeuverEntry.h"

#include <array>
#include <cstdint>
#include <limits>

#include "cube/FaceCube.h"
#include "cube/ManeuverText.h"

namespace qd {

namespace {

// Held as a char, so that comparing it with text bytes works whether char is signed or not.
constexpr char kLatin1Two = '\xB2';

bool isPower(char c) { return c == '\'' || c == '2' || c == '3' || c == kLatin1Two; }
bool isSliceMark(char c) { return c == 'a' || c == 's' || c == 'A' || c == 'S'; }

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is never itself replaced.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

// Opposite faces are three apart in the order U R F D L B: R is 1 and L is 4, and (4 + 3) % 6
// leads back to 1.
int oppositeFace(int face) { return (face + 3) % 6; }

void turnTimes(FaceletCube& cube, int face, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) cube.turn(face);
}

char at(std::string_view s, size_t i) { return i < s.size() ? s[i] : ' '; }

// One piece of normalised text without parentheses, read left to right.
void applyMoves(FaceletCube& cube, std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const int face = faceOfLetter(s[i]);
    if (face < 0) continue;
    const char next = at(s, i + 1);
    // The opposite face takes the same power for "a" and the inverse power for "s": "Rs" gives R
    // once and L three times, "Rs2" gives both twice.
    if (next == 'a' || next == 's') {
      const char power = at(s, i + 2);
      const int n = power == '2' ? 2 : power == '3' ? 3 : 1;
      turnTimes(cube, face, n);
      turnTimes(cube, oppositeFace(face), next == 'a' ? n : 4 - n);
    } else {
      turnTimes(cube, face, next == '3' ? 3 : next == '2' ? 2 : 1);
    }
  }
}

// The group applied count times. The cube comes back to where it started after at most a few
// thousand repetitions, so a huge count costs no more than its remainder.
void applyRepeated(FaceletCube& cube, std::string_view group, uint64_t count) {
  const Facelets startFacelets = cube.facelets;
  const std::array<uint8_t, 6> startTwists = cube.centerTwists;
  for (uint64_t done = 1; done <= count; ++done) {
    applyMoves(cube, group);
    if (done < count && cube.facelets == startFacelets && cube.centerTwists == startTwists) {
      // The group has just returned to its start after done rounds, so whole cycles can be left
      // out. For "R" with count 10 the start is back after 4 rounds, and (10 - 4) % 4 = 2 more
      // rounds finish the job.
      for (uint64_t left = (count - done) % done; left > 0; --left) applyMoves(cube, group);
      return;
    }
  }
}

}  // namespace

std::string normalizedManeuverText(std::string_view text) {
  std::string s(trimmed(text));
  s += "  ";
  // The UTF-8 superscript two becomes its one-byte form, so that it is one power character.
  replaceAll(s, "\xC2\xB2", std::string_view(&kLatin1Two, 1));
  // This needs the one-byte superscript two from the step above; in the two-byte form the mark
  // would be swapped between the bytes and split the character.
  for (size_t i = 1; i < s.size(); ++i)
    if (isSliceMark(s[i]) && isPower(s[i - 1])) std::swap(s[i], s[i - 1]);
  // "-1" has to go before the single "-", which would otherwise leave a stray "1" behind, and
  // after a group that digit would be read as part of the count.
  replaceAll(s, "-1", "'");
  replaceAll(s, std::string_view(&kLatin1Two, 1), "2");
  replaceAll(s, "'", "3");
  replaceAll(s, "-", "3");
  return s;
}

void ApplyManeuverText(FaceletCube& cube, std::string_view text) {
  std::string s = normalizedManeuverText(text);
  for (size_t open = s.find('('); open != std::string::npos; open = s.find('(')) {
    applyMoves(cube, std::string_view(s).substr(0, open));
    std::string rest = s.substr(open + 1, kManeuverGroupWindow);
    // The first ")" ends the group, even if another "(" came before it: "(R (U)2 F)" applies R U
    // twice and then F.
    const size_t close = rest.find(')');
    if (close == std::string::npos) {
      // Without a ")" the parenthesis is simply dropped, and what follows is read as ordinary
      // moves. The text gets shorter on every pass, so the loop ends.
      s = std::move(rest);
      continue;
    }
    size_t end = close + 1;
    uint64_t count = 0;
    // Below this limit, count * 10 + 9 still fits in 64 bits. Once it is reached, further digits
    // are passed over without changing the count.
    constexpr uint64_t kCountLimit = std::numeric_limits<uint64_t>::max() / 10 - 9;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') {
      if (count < kCountLimit) count = count * 10 + static_cast<uint64_t>(rest[end] - '0');
      ++end;
    }
    // A group without digits is applied once, while an explicit 0 applies it not at all.
    applyRepeated(cube, std::string_view(rest).substr(0, close), end > close + 1 ? count : 1);
    s = rest.substr(end);
  }
  applyMoves(cube, s);
}

std::optional<std::string> maneuverEntryProblem(std::string_view text) {
  // One position is enough because a second "(" returns at once; -1 means that no group is open.
  int open = -1;  // position of the "(" of the group being read
  bool anyMove = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (faceOfLetter(c) >= 0) anyMove = true;
    if (c == '(') {
      if (open >= 0)
        return "Groups in parentheses cannot be nested: \"(\" at character " +
               std::to_string(i + 1) + " is inside another group.";
      open = static_cast<int>(i);
    } else if (c == ')') {
      if (open < 0) return "The \")\" at character " + std::to_string(i + 1) + " closes no \"(\".";
      open = -1;
    }
  }
  if (open >= 0) return "The \"(\" at character " + std::to_string(open + 1) + " is never closed.";
  if (!anyMove) return std::string("The maneuver holds no move (U, R, F, D, L or B).");
  return std::nullopt;
}

}  // namespace qd
