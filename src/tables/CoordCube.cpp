#include "tables/CoordCube.h"

#include "cube/Symmetries.h"

namespace qd {

CoordCube::CoordCube(CubiCube& cube) {
  centerTwistMode = cube.centerTwistMode;
  symmetries = 0;
  for (int s = 0; s < kSymmetries; ++s) {
    CubiCube conj = cube;
    conjugateCorners(cube.corners, s, conj.corners);
    conjugateEdges(cube.edges, s, conj.edges);
    bool same = conj.corners == cube.corners && conj.edges == cube.edges;
    if (same && centerTwistMode) {
      conjugateCenters(cube.centers, s, conj.centers);
      same = conj.centers == cube.centers;
    }
    if (same) symmetries |= uint64_t{1} << s;
  }

  cornPerm = cube.getCornPerm();
  for (int o = 0; o < 3; ++o) {
    if (o > 0) conjugateCube(cube, 16);
    twist[o] = cube.getTwist();
    flip[o] = cube.getFlip();
    cornSlice[o] = static_cast<int16_t>(cube.getCornSlice());
    sliceSorted[o] = cube.getSliceSorted();
    centerTwist[o] = cube.getCenterTwist();
    centerParity[o] = cube.getCenterParity();
    const int32_t fs = getFlipUDsliceSym(cube);
    flipSliceClass[o] = fs / 16;
    flipSliceSym[o] = fs % 16;
    const int32_t ss = getSliceSortedSym(cube);
    sliceSortedClass[o] = ss / 16;
    sliceSortedSymIdx[o] = ss % 16;
  }
  udEdgePerm = udEdgePermFromSlices[sliceSorted[1]][sliceSorted[2] % 24];
  conjugateCube(cube, 16);
  cornerParity = cube.cornerParityEven() ? 1 : 0;
}

CoordCube::CoordCube(CubiCube& cube, TwoPhaseOnly) {
  centerTwistMode = cube.centerTwistMode;
  symmetries = 1;
  cornPerm = cube.getCornPerm();
  for (int o = 0; o < 3; ++o) {
    if (o > 0) conjugateCube(cube, 16);
    sliceSorted[o] = cube.getSliceSorted();
    if (o > 0) {
      twist[o] = 0;
      flip[o] = 0;
      cornSlice[o] = 0;
      centerTwist[o] = 0;
      centerParity[o] = 0;
      flipSliceClass[o] = 0;
      flipSliceSym[o] = 0;
      sliceSortedClass[o] = 0;
      sliceSortedSymIdx[o] = 0;
      continue;
    }
    twist[o] = cube.getTwist();
    flip[o] = cube.getFlip();
    cornSlice[o] = static_cast<int16_t>(cube.getCornSlice());
    centerTwist[o] = cube.getCenterTwist();
    centerParity[o] = cube.getCenterParity();
    const int32_t fs = getFlipUDsliceSym(cube);
    flipSliceClass[o] = fs / 16;
    flipSliceSym[o] = fs % 16;
    sliceSortedClass[o] = 0;
    sliceSortedSymIdx[o] = 0;
  }
  udEdgePerm = udEdgePermFromSlices[sliceSorted[1]][sliceSorted[2] % 24];
  conjugateCube(cube, 16);
  cornerParity = cube.cornerParityEven() ? 1 : 0;
}

}  // namespace qd
