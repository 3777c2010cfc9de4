#include "cube/Notation.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "cube/CubeCheck.h"
#include "cube/CubeDefs.h"
#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "cube/MessageQuote.h"
#include "cube/NotationReader.h"

namespace qd {

namespace {

bool isFaceLetter(char c) { return faceOfLetter(c) >= 0; }
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// The letters of a facelet form, upper-cased, when the text has the shape of one: nothing but
// face letters, either run together or grouped as the form writes them (48 letters: twelve
// edge pairs then eight corner triples; 54 letters: six faces of nine). Empty otherwise.
std::string faceletLetters(std::string_view text) {
  const std::vector<std::string_view> tok = tokens(text);
  std::string letters;
  for (std::string_view t : tok) {
    for (char c : t) {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!isFaceLetter(u)) return {};
      letters += u;
    }
  }
  if (letters.size() != 48 && letters.size() != 54) return {};
  if (tok.size() == 1) return letters;
  if (letters.size() == 48 && tok.size() == 20) {
    for (size_t i = 0; i < tok.size(); ++i) {
      if (tok[i].size() != (i < 12 ? 2u : 3u)) return {};
    }
    return letters;
  }
  if (letters.size() == 54 && tok.size() == 6) {
    for (std::string_view t : tok) {
      if (t.size() != 9) return {};
    }
    return letters;
  }
  return {};
}

// A 54-sticker string written in colours rather than faces ("WWWWWWWWWRRR...", as scanners and
// other programs write it): nine letters per face in the order of the facelet string, and at
// least one letter that is no face letter. The centres say which colour belongs to which face;
// the result is the same string in face letters, or empty when the text is no such string.
// `fault` says what is wrong with one that looks like one but cannot be read.
std::string colourLetters(std::string_view text, std::string& fault) {
  const std::vector<std::string_view> tok = tokens(text);
  std::string letters;
  for (std::string_view t : tok) {
    if (tok.size() == 6 && t.size() != 9) return {};
    for (char c : t) {
      if (!std::isalpha(static_cast<unsigned char>(c))) return {};
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  if (letters.size() != 54 || (tok.size() != 1 && tok.size() != 6)) return {};
  if (letters.find_first_not_of("URFDLB") == std::string::npos) return {};
  std::string centres;
  for (int f = 0; f < 6; ++f) centres += letters[9 * f + 4];
  for (int f = 0; f < 6; ++f) {
    if (centres.find(centres[f]) != static_cast<size_t>(f)) {
      fault = "the centres show the colour " + std::string(1, centres[f]) +
              " twice: in a string of colours each face's centre needs its own colour";
      return {};
    }
  }
  std::string faces;
  for (size_t i = 0; i < letters.size(); ++i) {
    const size_t f = centres.find(letters[i]);
    if (f == std::string::npos) {
      fault = "sticker " + std::string(1, "URFDLB"[i / 9]) + std::to_string(i % 9 + 1) +
              " has the colour " + std::string(1, letters[i]) +
              ", which no centre has (the "
              "centres are " +
              centres + ")";
      return {};
    }
    faces += faceLetter(static_cast<int>(f));
  }
  return faces;
}

std::string countFault(const std::string& letters, int each) {
  int count[6] = {};
  for (char c : letters) ++count[faceOfLetter(c)];
  bool ok = true;
  for (int n : count) ok = ok && n == each;
  if (ok) return {};
  std::string s =
      "wrong letter counts in a " + std::to_string(letters.size()) + "-letter facelet string (";
  for (int f = 0; f < 6; ++f) {
    s += (f ? ", " : "") + std::string(faceName[f]) + ": " + std::to_string(count[f]);
  }
  return s + "); each of U, R, F, D, L, B must occur " + std::to_string(each) + " times";
}

}  // namespace

std::string maneuverFault(std::string_view text) { return readManeuver(text).fault; }

CubeInput readCubeInput(std::string_view text) {
  CubeInput r;
  const std::string_view t = trimmed(text);
  if (t.empty()) {
    r.fault = "empty cube";
    return r;
  }
  std::string colourFault;
  std::string letters = faceletLetters(t);
  if (letters.empty()) letters = colourLetters(t, colourFault);
  if (!colourFault.empty()) {
    r.fault = colourFault;
    return r;
  }
  if (!letters.empty()) {
    const int each = letters.size() == 54 ? 9 : 8;
    if (std::string f = countFault(letters, each); !f.empty()) {
      r.fault = f;
      return r;
    }
    FaceletCube cube;
    if (each == 9) {
      for (int i = 0; i < kFacelets; ++i)
        cube.facelets[i] = static_cast<uint8_t>(faceOfLetter(letters[i]));
    } else {
      cube.setFaceletLetters(letters);
    }
    if (auto f = cubeFault(cube)) {
      r.fault = *f;
      return r;
    }
    r.cube = std::move(cube);
    return r;
  }
  const ReadManeuver maneuver = readManeuver(t);
  if (!maneuver.fault.empty()) {
    r.fault = maneuver.fault;
    return r;
  }
  // The kind was decided above: the moves are turned as they are, even when they happen to
  // hold eight of each face letter. Only the position counts: the list fields of a maneuver
  // line (its inverse as a solution, its length as the bound) must not narrow the search.
  FaceletCube cube = maneuver.cube();
  if (auto f = cubeFault(cube)) {
    r.fault = *f;  // cannot happen for a maneuver; kept so that no bad cube reaches a search
    return r;
  }
  r.cube = std::move(cube);
  return r;
}

CubeInput readCenterTwistedCubeInput(std::string_view text) {
  const size_t bar = text.find('|');
  CubeInput r = readCubeInput(text.substr(0, bar));
  if (!r.cube) return r;
  FaceletCube& cube = *r.cube;
  cube.centerTwistMode = 1;
  if (bar != std::string_view::npos) {
    const std::vector<std::string_view> parts = tokens(text.substr(bar + 1));
    std::array<bool, 6> given{};
    const auto fault = [&](std::string what) {
      r.cube.reset();
      r.fault = std::move(what) +
                " (after \"|\" come the six centre twists, e.g. \"U1 R0 F2 D0 L3 B0\": each face "
                "letter once with 0, 1, 2 or 3 quarter turns clockwise)";
      return r;
    };
    for (const std::string_view p : parts) {
      const int face = p.empty() ? -1 : faceOfLetter(p[0]);
      if (p.size() != 2 || face < 0 || p[1] < '0' || p[1] > '3')
        return fault("\"" + std::string(p) + "\" is no centre twist");
      if (given[face])
        return fault("the twist of the " + std::string(1, p[0]) + " centre is given twice");
      given[face] = true;
      cube.centerTwists[face] = static_cast<uint8_t>(p[1] - '0');
    }
    if (parts.size() != 6)
      return fault("six centre twists are needed, not " + std::to_string(parts.size()));
  }
  int sum = 0;
  for (const uint8_t t : cube.centerTwists) sum += t;
  if ((sum % 2 == 0) != CubiCube(cube).cornerParityEven()) {
    r.cube.reset();
    r.fault =
        "the centre twists do not fit the corners: every quarter turn turns one centre by a "
        "quarter and swaps corners, so the twists add up to an even number exactly when the "
        "corner permutation is even";
  }
  return r;
}

ManeuverLine readManeuverLine(std::string_view text) {
  ManeuverLine line;
  text = trimmed(text);
  if (const size_t slash = text.find("//"); slash != std::string_view::npos) {
    line.name = std::string(trimmed(text.substr(slash + 2)));
    text = trimmed(text.substr(0, slash));
  }

  if (FaceletCube::isFaceletLine(text)) {
    line.cube.setFaceletLetters(text);
    line.twoPhaseLength = 31;
    return line;
  }

  // Only a comment that ends in "*)" marks the maneuver proven optimal; face letters in the
  // comment are not turns, so the texts stored hold exactly the turns the cube was made with.
  if (commentPart(text).find("*)") == std::string_view::npos) {
    line.solverManeuver = invertManeuverText(text);
  } else {
    line.optimalManeuver = invertManeuverText(text);
    line.optimal = true;
  }
  line.twoPhaseLength = line.cube.applyManeuver(text);
  if (line.optimal) {
    line.optimalLength = line.twoPhaseLength;
    line.twoPhaseLength = 31;
  }
  return line;
}

}  // namespace qd
