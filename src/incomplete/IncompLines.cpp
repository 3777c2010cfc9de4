/*
 * Turns a found solution into the text the window shows, and recognises such lines again later.
 * solutionLines writes the moves as letters, then either tries the whole-cube rotations and keeps
 * those that stay off the excluded faces, or works out the order by repeated application. The
 * length comment it adds is what isSolutionLine searches for, so the two must change together.
 */
#include "incomplete/IncompLines.h"

#include "cube/FaceCube.h"
#include "cube/ManeuverText.h"

namespace qd {

namespace {

// Kinds of transformManeuverText: quarter turns of the whole cube about U, R and F.
constexpr int kTurnU = 2;
constexpr int kTurnR = 4;
constexpr int kTurnF = 5;

// The kinds are applied from left to right, one quarter turn each, so three equal ones stand for
// the turn written with an apostrophe.
struct Rotation {
  std::vector<int> kinds;
  const char* comment;
};

// Holds one entry for each of the 24 ways to hold a cube; the first leaves it as it is.
const std::vector<Rotation>& rotations() {
  static const std::vector<Rotation> table = {
      {{}, ""},
      {{kTurnU}, "  //prefix C_U"},
      {{kTurnU, kTurnU}, "  //prefix C_U2"},
      {{kTurnU, kTurnU, kTurnU}, "  //prefix C_U'"},
      {{kTurnR}, "  //prefix C_R"},
      {{kTurnR, kTurnR}, "  //prefix C_R2"},
      {{kTurnR, kTurnR, kTurnR}, "  //prefix C_R'"},
      {{kTurnF}, "  //prefix C_F"},
      {{kTurnF, kTurnF}, "  //prefix C_F2"},
      {{kTurnF, kTurnF, kTurnF}, "  //prefix C_F'"},
      {{kTurnU, kTurnR}, "  //prefix C_UR"},
      {{kTurnU, kTurnR, kTurnR, kTurnR}, "  //prefix C_UR'"},
      {{kTurnR, kTurnU}, "  //prefix C_RU"},
      {{kTurnR, kTurnU, kTurnU, kTurnU}, "  //prefix C_RU'"},
      {{kTurnU, kTurnU, kTurnU, kTurnR}, "  //prefix C_U'R"},
      {{kTurnU, kTurnU, kTurnU, kTurnR, kTurnR, kTurnR}, "  //prefix C_U'R'"},
      {{kTurnR, kTurnR, kTurnR, kTurnU}, "  //prefix C_R'U"},
      {{kTurnR, kTurnR, kTurnR, kTurnU, kTurnU, kTurnU}, "  //prefix C_R'U'"},
      {{kTurnU, kTurnU, kTurnR}, "  //prefix C_U2R"},
      {{kTurnU, kTurnR, kTurnR}, "  //prefix C_UR2"},
      {{kTurnR, kTurnU, kTurnU}, "  //prefix C_RU2"},
      {{kTurnR, kTurnR, kTurnU}, "  //prefix C_R2U"},
      {{kTurnU, kTurnU, kTurnF}, "  //prefix C_U2F"},
      {{kTurnF, kTurnU, kTurnU}, "  //prefix C_FU2"},
  };
  return table;
}

bool avoids(const std::string& moves, const std::array<bool, 6>& excluded) {
  for (const char c : moves) {
    const int f = faceOfLetter(c);
    if (f >= 0 && excluded[f]) return false;
  }
  return true;
}

}  // namespace

std::string accelModeText(AccelMode mode) {
  switch (mode) {
    case kAccelCornersAndDFace:
      return "Using 8-corner and D-Face accelerator tables.";
    case kAccelDFace:
      return "Using D-Face accelerator table.";
    case kAccelCorners:
      return "Using 8-corner accelerator table.";
    case kAccelNone:
      break;
  }
  return "Cannot use any accelerator table.";
}

std::string maneuverText(const IncompSolution& moves) {
  std::string out;
  for (const uint8_t m : moves) {
    // Move 5 is face 5 / 3 = 1 with 5 % 3 = 2, so its letter is followed by an apostrophe.
    out += faceLetter(m / 3);
    out += m % 3 == 0 ? " " : m % 3 == 1 ? "2 " : "' ";
  }
  return out;
}

int maneuverOrder(const std::string& moves) {
  const FaceletCube solved;
  FaceletCube cube;
  // The cube is not reset between rounds, so after round o it shows the maneuver done o times. U2
  // gives 2; U, which needs four rounds, gives 0.
  for (int o = 1; o <= 3; ++o) {
    cube.applyManeuver(moves);
    if (cube.facelets == solved.facelets) return o;
  }
  return 0;
}

std::vector<std::string> solutionLines(const IncompSolution& moves, bool firstLength,
                                       const IncompOptions& options) {
  const std::string m = maneuverText(moves);
  const std::string a = " (" + std::to_string(moves.size()) + (firstLength ? "f*)" : "f)");
  std::vector<std::string> lines;
  if (options.anyFaceExcluded && options.initialRotation) {
    for (const Rotation& r : rotations()) {
      std::string rotated = m;
      // Each kind rewrites the text left by the one before, so their order matters. The length
      // comment stays valid, as a rotation only renames faces.
      for (const int kind : r.kinds) rotated = transformManeuverText(rotated, kind);
      if (avoids(rotated, options.outputExcluded)) lines.push_back(rotated + a + r.comment);
    }
    return lines;
  }
  const int order = maneuverOrder(m);
  // Order 1, a maneuver without effect, gets no comment, just like 0.
  if (order == 2 || order == 3)
    lines.push_back(m + a + "  //order " + std::to_string(order));
  else
    lines.push_back(m + a);
  return lines;
}

bool isSolutionLine(const std::string& line) {
  // Both searches are needed: "(12f*)" does not contain "f)".
  return line.find("f*)") != std::string::npos || line.find("f)") != std::string::npos;
}

}  // namespace qd
