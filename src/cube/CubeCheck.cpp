#include "cube/CubeCheck.h"

#include <string>

#include "cube/CubeDefs.h"
#include "cube/CubiCube.h"
#include "cube/FaceCube.h"

namespace qd {

namespace {

std::string colourList(const FaceletCube& cube, const uint8_t* stickers, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    if (k > 0) s += ", ";
    s += faceName[cube.facelets[stickers[k]]];
  }
  return s;
}

// Lists the pieces that occur more than once and those that are missing.
std::string pieceCountFault(const char* kind, const int* count, const std::string_view* names,
                            int n) {
  std::string twice, missing;
  for (int j = 0; j < n; ++j) {
    if (count[j] > 1) twice += (twice.empty() ? "" : ", ") + std::string(names[j]);
    if (count[j] == 0) missing += (missing.empty() ? "" : ", ") + std::string(names[j]);
  }
  if (twice.empty()) return {};
  return std::string(kind) + " " + twice + " occurs more than once and " + kind + " " + missing +
         " is missing";
}

}  // namespace

std::optional<std::string> cubeFault(const FaceletCube& cube) {
  for (int i = 0; i < kFacelets; ++i) {
    if (cube.facelets[i] > 5) {
      return "facelet " + std::string(faceName[i / 9]) + std::to_string(i % 9 + 1) +
             " has no colour";
    }
  }
  for (int f = 0; f < 6; ++f) {
    if (cube.facelets[9 * f + 4] != f) {
      return "the centre of face " + std::string(faceName[f]) + " is " +
             std::string(faceName[cube.facelets[9 * f + 4]]) +
             ": the centres must be U, R, F, D, L, B";
    }
  }

  CubiCube cc;
  int cornerCount[8] = {};
  for (int p = 0; p < 8; ++p) {
    const uint8_t* t = cornerFacelet[p];
    int o = 0;
    while (o < 3 && cube.facelets[t[o]] != U && cube.facelets[t[o]] != D) ++o;
    int piece = -1;
    if (o < 3) {
      for (int j = 0; j < 8 && piece < 0; ++j) {
        bool match = true;
        for (int k = 0; k < 3; ++k)
          match = match && cornerColor[j][k] == cube.facelets[t[(o + k) % 3]];
        if (match) piece = j;
      }
    }
    if (piece < 0) {
      return "the corner at " + std::string(cornerName[p]) + " shows " + colourList(cube, t, 3) +
             ": no corner has these colours";
    }
    cc.corners[p] = {static_cast<uint8_t>(piece), static_cast<uint8_t>(o)};
    ++cornerCount[piece];
  }
  int edgeCount[12] = {};
  for (int p = 0; p < 12; ++p) {
    const uint8_t a = cube.facelets[edgeFacelet[p][0]];
    const uint8_t b = cube.facelets[edgeFacelet[p][1]];
    int piece = -1, o = 0;
    for (int j = 0; j < 12 && piece < 0; ++j) {
      if (edgeColor[j][0] == a && edgeColor[j][1] == b) {
        piece = j;
      } else if (edgeColor[j][0] == b && edgeColor[j][1] == a) {
        piece = j;
        o = 1;
      }
    }
    if (piece < 0) {
      return "the edge at " + std::string(edgeName[p]) + " shows " +
             colourList(cube, edgeFacelet[p], 2) + ": no edge has these colours";
    }
    cc.edges[p] = {static_cast<uint8_t>(piece), static_cast<uint8_t>(o)};
    ++edgeCount[piece];
  }
  if (std::string f = pieceCountFault("corner", cornerCount, cornerName.data(), 8); !f.empty()) {
    return f;
  }
  if (std::string f = pieceCountFault("edge", edgeCount, edgeName.data(), 12); !f.empty()) {
    return f;
  }
  if (const int t = cc.twistSum(); t != 0) {
    return "twist error: the corner twists add up to " + std::to_string(t) +
           " (mod 3) instead of 0; a corner is twisted in place";
  }
  if (cc.flipSum() != 0) {
    return std::string(
        "flip error: an odd number of edges is flipped; an edge is flipped in place");
  }
  if (cc.cornerParityEven() != cc.edgeParityEven()) {
    return std::string(
        "parity error: the corner and edge permutations have different parities; two pieces "
        "are swapped");
  }
  return std::nullopt;
}

}  // namespace qd
