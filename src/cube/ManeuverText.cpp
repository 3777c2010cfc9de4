#include "cube/ManeuverText.h"

#include <stdexcept>

namespace qd {

namespace {

constexpr std::string_view kFaceLetters = "URFDLB";
constexpr unsigned char kSuperscriptTwo = 178;  // Latin-1
constexpr unsigned char kUtf8Lead = 0xC2;       // UTF-8 writes it as C2 B2

// Canonical suffix of a move of the given quarter turns.
std::string_view suffix(int power) {
  switch (power) {
    case 2:
      return "2 ";
    case 3:
      return "' ";
    default:
      return " ";
  }
}

// " " plus the comment, or nothing when there is none.
std::string commentTail(std::string_view text) {
  const std::string_view comment = commentPart(text);
  return comment.empty() ? std::string() : " " + std::string(comment);
}

}  // namespace

int faceOfLetter(char c) {
  const size_t f = kFaceLetters.find(c);
  return f == std::string_view::npos ? -1 : static_cast<int>(f);
}

int powerAfterLetter(std::string_view text, size_t pos) {
  if (pos + 1 >= text.size()) return 1;
  const auto c = static_cast<unsigned char>(text[pos + 1]);
  if (c == '\'' || c == '-' || c == '3') return 3;
  if (c == '2' || c == kSuperscriptTwo) return 2;
  // Both bytes must match; a C2 that starts some other character leaves the move a single quarter
  // turn.
  if (c == kUtf8Lead && pos + 2 < text.size() &&
      static_cast<unsigned char>(text[pos + 2]) == kSuperscriptTwo)
    return 2;
  return 1;
}

std::string_view trimmed(std::string_view text) {
  size_t b = 0;
  // The bytes are compared as unsigned. Where char is signed, a superscript two at the end would
  // otherwise count as less than a blank and be cut off.
  size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

std::string_view movePart(std::string_view text) { return text.substr(0, text.find('(')); }

std::string_view commentPart(std::string_view text) {
  const size_t open = text.find('(');
  if (open == std::string_view::npos) return {};
  const size_t close = text.find(')', open);
  // The count includes both parentheses: in "R (18f)" they stand at 2 and 6, which gives 5
  // characters.
  const size_t count = close == std::string_view::npos ? std::string_view::npos : close - open + 1;
  return text.substr(open, count);
}

int moveCount(std::string_view text) {
  int n = 0;
  for (char c : movePart(text)) n += faceOfLetter(c) >= 0 ? 1 : 0;
  return n;
}

std::string invertManeuverText(std::string_view text) {
  if (text.empty()) return {};
  const std::string_view moves = movePart(text);
  std::string out;
  // Walking backwards reverses the order, and 4 - power swaps 1 and 3 while a half turn stays: "R
  // U2 F'" becomes "F U2 R' ".
  for (size_t i = moves.size(); i-- > 0;) {
    if (faceOfLetter(moves[i]) < 0) continue;
    out += moves[i];
    out += suffix(4 - powerAfterLetter(moves, i));
  }
  return out + commentTail(text);
}

std::string transformManeuverText(std::string_view text, int kind) {
  // Image of U R F D L B under each kind.
  static constexpr std::string_view kImage[6] = {"RFULBD", "DLFURB", "UFLDBR",
                                                 "ULFDRB", "BRUFLD", "RDFLUB"};
  if (kind < 0 || kind > 5)
    throw std::out_of_range("transformManeuverText: kind must be 0..5, not " +
                            std::to_string(kind));
  std::string mapped(movePart(text));
  for (char& c : mapped) {
    const int f = faceOfLetter(c);
    if (f >= 0) c = kImage[kind][f];
  }
  // Each letter was replaced by one letter, so mapped is as long as the move part and its size is
  // where the comment begins. Rotations keep the powers, so the user's spacing can stay too.
  if (kind != 3) return mapped + std::string(text.substr(mapped.size()));

  // A reflection turns every clockwise turn into an anticlockwise one.
  std::string out;
  // Kind 3 swaps R and L, so "R U2" is first mapped to "L U2" and then written as "L' U2 ".
  for (size_t i = 0; i < mapped.size(); ++i) {
    if (faceOfLetter(mapped[i]) < 0) continue;
    out += mapped[i];
    out += suffix(4 - powerAfterLetter(mapped, i));
  }
  return out + commentTail(text);
}

std::string wcaManeuverText(std::string_view text) {
  const std::string_view moves = movePart(text);
  std::string out;
  for (size_t i = 0; i < moves.size(); ++i) {
    if (faceOfLetter(moves[i]) < 0) continue;
    if (!out.empty()) out += ' ';
    out += moves[i];
    const int power = powerAfterLetter(moves, i);
    if (power == 2) out += '2';
    if (power == 3) out += '\'';
  }
  return out;
}

std::string keyboardLetters(std::string_view text) {
  // Per face: clockwise, half turn, anticlockwise.
  static constexpr std::string_view kCode[6][3] = {
      {"j", "jj", "f"}, {"i", "ii", "k"}, {"h", "hh", "g"},
      {"s", "ss", "l"}, {"d", "dd", "e"}, {"w", "ww", "o"},
  };
  const std::string_view moves = movePart(text);
  std::string out;
  for (size_t i = 0; i < moves.size(); ++i) {
    const int f = faceOfLetter(moves[i]);
    // Powers 1 to 3 index the columns, so "R2 U'" gives "iif".
    if (f >= 0) out += kCode[f][powerAfterLetter(moves, i) - 1];
  }
  return out;
}

}  // namespace qd
