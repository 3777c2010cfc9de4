// A random cube as the facelet editor's "Random" button makes it: every reachable arrangement
// of pieces, orientations and centre twists equally likely.
#pragma once

namespace qd {

class FaceletCube;
class RandomSource;

// Replaces the cube's facelets (the centre stickers stay) and centre twists by a random cube.
void makeRandomCube(FaceletCube& cube, RandomSource& random);

}  // namespace qd
