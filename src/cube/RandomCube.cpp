/*
 * Draws corner, edge and centre states independently from the random source, repeats until their
 * parities agree, and only then writes the accepted draw to the cube.
 */
#include "cube/RandomCube.h"

#include "cube/CubiCube.h"
#include "cube/FaceCube.h"
#include "cube/RandomSource.h"

namespace qd {

void makeRandomCube(FaceletCube& cube, RandomSource& random) {
  for (;;) {
    const auto cornPerm = static_cast<uint16_t>(random.below(40320));
    const auto twist = static_cast<uint16_t>(random.below(2187));
    const auto edgePerm = static_cast<uint32_t>(random.below(479001600));
    const auto flip = static_cast<uint16_t>(random.below(2048));
    const auto centerTwist = static_cast<uint16_t>(random.below(4096));
    const CubiCube c(cornPerm, twist, edgePerm, flip, centerTwist);
    // Drawing again until the parities agree keeps the result uniform over reachable cubes.
    const bool even = c.cornerParityEven();
    // A quarter turn flips all three parities together, so a draw in which they differ cannot be
    // reached by turning.
    if (even == c.edgeParityEven() && even == c.centerTwistSumEven()) {
      cube.fromCubieCube(c);
      return;
    }
  }
}

}  // namespace qd
