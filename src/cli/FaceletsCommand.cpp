// `quadrelle facelets CUBE`: the 54-letter facelet string of a cube, e.g. of a maneuver.
#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "cube/Notation.h"

namespace qd::cli {

namespace {

int runFacelets(CommandContext& ctx) {
  std::string text;
  for (const std::string& w : ctx.args.operands()) text += (text.empty() ? "" : " ") + w;
  const CubeInput input = readCubeInput(text);
  if (!input.cube) throw UsageError(input.fault);
  std::string letters;
  for (const uint8_t f : input.cube->facelets) letters += faceLetter(f);
  ctx.out << letters << '\n';
  return ExitOk;
}

}  // namespace

Command faceletsCommand() {
  Command c;
  c.name = "facelets";
  c.summary = "Print the 54-letter facelet string of a cube";
  c.operands =
      "CUBE\n"
      "  CUBE as for `quadrelle solve`, usually a maneuver: the cube it makes from the solved\n"
      "  one, in the order U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9 (each letter names the\n"
      "  face whose centre has that colour), as `solve` and the web service read it back. The\n"
      "  words of CUBE may be given as separate operands";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.readsManeuvers = true;
  c.options = {ignoredDataDirOption()};
  c.run = runFacelets;
  return c;
}

}  // namespace qd::cli
