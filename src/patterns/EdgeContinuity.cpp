#include "patterns/EdgeContinuity.h"

#include "cube/CubeDefs.h"

namespace qd {

namespace {

// For edge position e, corner neighbour i (edgeCorners) and the edge's sticker j: the corner's
// facelet on the same face as the edge's sticker j.
struct ContinuityTable {
  uint8_t cornerSticker[12][2][2];
  ContinuityTable() {
    for (int e = 0; e < 12; ++e)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
          const int face = faceletFace(edgeFacelet[e][j]);
          const int c = edgeCorners[e][i];
          for (int k = 0; k < 3; ++k)
            if (faceletFace(cornerFacelet[c][k]) == face)
              cornerSticker[e][i][j] = cornerFacelet[c][k];
        }
  }
};

const ContinuityTable& continuityTable() {
  static const ContinuityTable table;
  return table;
}

}  // namespace

bool edgeContinuous(const Facelets& f, int position) {
  const ContinuityTable& t = continuityTable();
  for (int i = 0; i < 2; ++i) {
    const bool first = f[edgeFacelet[position][0]] == f[t.cornerSticker[position][i][0]];
    const bool second = f[edgeFacelet[position][1]] == f[t.cornerSticker[position][i][1]];
    if (first != second) return false;
  }
  return true;
}

}  // namespace qd
