// Solves a cube with the library and checks the answer: exit 0 only when it solves the cube.
#include <quadrelle/quadrelle.h>

#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: consumer DATA_DIR\n";
    return 2;
  }
  auto tables = quadrelle::Tables::open({.dataDir = argv[1]});
  if (!tables) {
    std::cerr << "tables: " << tables.error().message << '\n';
    return 1;
  }
  auto cube = quadrelle::Cube::parse("D2 L' B R2 U' F D L2 B' R U2 F' L D2 B");
  if (!cube) {
    std::cerr << "cube: " << cube.error().message << '\n';
    return 1;
  }
  auto solution = tables->solve(*cube, {.stopAt = 20});
  if (!solution) {
    std::cerr << "solve: " << solution.error().message << '\n';
    return 1;
  }
  std::cout << quadrelle::version() << ": " << solution->maneuver << " (" << solution->length
            << ")\n";
  return cube->apply(solution->maneuver)->isSolved() ? 0 : 1;
}
