// `quadrelle demo [CUBE]`: the cube model without a window. A cube (a maneuver or a facelet
// string; R U R' U' when none is given) is shown as its pieces and its coordinates, which is
// what one needs to see when a typed cube does not behave as expected.
#include <utility>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cube/CubiCube.h"
#include "cube/Notation.h"

namespace qd::cli {

namespace {

// The sexy move: short, familiar, and it moves pieces of every kind.
constexpr const char* kDefaultCube = "R U R' U'";

int runDemo(CommandContext& ctx) {
  std::ostream& out = ctx.out;
  const std::string text = ctx.args.operands().empty() ? kDefaultCube : ctx.args.operands()[0];
  const CubeInput input = readCubeInput(text);
  if (!input.cube) {
    ctx.err << "quadrelle demo: " << input.fault << '\n';
    return ExitUsage;
  }
  const CubiCube cube(*input.cube);
  out << "Cube " << text << ":\n";
  out << "corners (position=piece,twist):";
  for (int i = 0; i < 8; ++i) {
    out << ' ' << cornerName[i] << '=' << cornerName[cube.corners[i].c] << ','
        << int(cube.corners[i].o);
  }
  out << "\nedges (position=piece,flip):";
  for (int i = 0; i < 12; ++i) {
    out << ' ' << edgeName[i] << '=' << edgeName[cube.edges[i].e] << ',' << int(cube.edges[i].o);
  }
  out << "\ntwist " << cube.getTwist() << "\nflip " << cube.getFlip() << "\nslice "
      << cube.getSlice() << "\ncornPerm " << cube.getCornPerm() << '\n';
  return ExitOk;
}

}  // namespace

Command demoCommand() {
  Command c;
  c.name = "demo";
  c.summary = "Show a cube's pieces and coordinates (default: R U R' U' on the solved cube)";
  c.operands = "[CUBE]";
  c.maxOperands = 1;
  c.readsManeuvers = true;
  c.options = {ignoredDataDirOption()};
  c.run = runDemo;
  return c;
}

}  // namespace qd::cli
