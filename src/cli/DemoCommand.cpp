// `quadrelle demo`: a look at the cube model without a window: a short maneuver applied to the
// solved cube, its pieces and its coordinates.
#include <array>
#include <utility>

#include "cli/BuiltinCommands.h"
#include "cube/CubiCube.h"

namespace qd::cli {

namespace {

// The sexy move: short, familiar, and it moves pieces of every kind.
constexpr std::array<std::pair<Face, int>, 4> kManeuver{{{R, 1}, {U, 1}, {R, 3}, {U, 3}}};

int runDemo(CommandContext& ctx) {
  std::ostream& out = ctx.out;
  CubiCube cube;
  std::string text;
  for (auto [face, power] : kManeuver) {
    for (int i = 0; i < power; ++i) cube.move(face);
    if (!text.empty()) text += ' ';
    text += std::string(faceName[face]) + (power == 2 ? "2" : power == 3 ? "'" : "");
  }
  out << "Maneuver " << text << " applied to the solved cube:\n";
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
  c.summary = "Show the cube model at work: R U R' U' applied to the solved cube";
  c.run = runDemo;
  return c;
}

}  // namespace qd::cli
