// The cube on the piece level: which piece sits at each position and how it is turned.
// The hub between the sticker view (FaceletCube) and the search coordinates (CoordCube).
#pragma once

#include <cstdint>

#include "cube/CubeDefs.h"

namespace qd {

class FaceletCube;

class CubiCube {
 public:
  CubiCube();  // the solved cube
  explicit CubiCube(const FaceletCube& facelets);
  CubiCube(uint16_t cornPerm, uint16_t twist, uint32_t edgePerm, uint16_t flip,
           uint16_t centerTwist);

  CornerCubes corners;
  EdgeCubes edges;
  CenterCubes centers;
  uint8_t centerTwistMode = 0;

  // cube := cube * (clockwise turn of face 0..5), pieces, orientations and centres alike.
  void move(int face);
  // The same turn on one kind of piece only, for table builders that read one coordinate.
  void moveCorners(int face) { cornerMultiply(corners, basicMoveCorner[face], corners); }
  void moveEdges(int face) { edgeMultiply(edges, basicMoveEdge[face], edges); }
  void moveCenters(int face) { centerMultiply(centers, basicMoveCenter[face], centers); }
  // cube := cube * generator g (S_URF3, S_F2, S_U4, S_LR2).
  void applySymGenerator(int g);
  // cube := cube^-1 (complete cubes only).
  void invert();

  uint16_t getTwist() const;
  void setTwist(uint16_t v);
  uint16_t getFlip() const;
  void setFlip(uint16_t v);
  uint16_t getSlice() const;
  void setSlice(uint16_t v);
  uint16_t getSliceSorted() const;
  void setSliceSorted(uint16_t v);
  uint16_t getCornPerm() const;
  void setCornPerm(uint16_t v);
  uint16_t getUdEdgePerm() const;
  void setUdEdgePerm(uint16_t v);
  void setEdgePerm(uint32_t v);
  uint16_t getCornSlice() const;
  void setCornSlice(uint16_t v);
  uint16_t getCenterTwist() const;
  void setCenterTwist(uint16_t v);
  uint16_t getCenterParity() const;
  void setCenterParity(uint16_t v);

  int twistSum() const;
  int flipSum() const;
  bool cornerParityEven() const;
  bool edgeParityEven() const;
  bool sliceParityEven() const;
  bool centerRFLBTwistZero() const;
  bool centerTwistSumEven() const;

  bool operator==(const CubiCube&) const = default;
};

}  // namespace qd
