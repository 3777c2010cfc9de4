// The incomplete-cube notation of `quadrelle incomplete`: any text is a cube or a stated
// fault; a cube is written back to the same text's meaning, and its pieces, conjugated by
// every symmetry as the incomplete-cube tables do, stay pieces or empty places.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "cube/CubiCube.h"
#include "cube/FaceCube.h"
#include "incomplete/IncompInput.h"

namespace {

std::string notationOf(const qd::FaceletCube& cube) {
  constexpr std::string_view kUpper = "URFDLB", kLower = "urfdlb";
  std::string text;
  for (const uint8_t v : cube.facelets) {
    if (v < 6)
      text += kUpper[v];
    else if (v == qd::kFreeFacelet)
      text += '.';
    else if (v == qd::kMarkerFacelet)
      text += '*';
    else if (v >= qd::kHatched && v < qd::kHatched + 6)
      text += kLower[v - qd::kHatched];
    else
      qd::fuzz::broken("a sticker value the notation has no letter for:", std::to_string(v));
  }
  return text;
}

int emptyPlaces(const qd::CornerCubes& corners) {
  int n = 0;
  for (const qd::CornerCubie& c : corners) {
    if (c.c > qd::NoCorner || (c.o > 5 && c.o != qd::kUndefinedOri))
      qd::fuzz::broken("a corner out of range:", std::to_string(c.c) + "/" + std::to_string(c.o));
    n += c.c == qd::NoCorner;
  }
  return n;
}

int emptyPlaces(const qd::EdgeCubes& edges) {
  int n = 0;
  for (const qd::EdgeCubie& e : edges) {
    if (e.e > qd::NoEdge || (e.o > 1 && e.o != qd::kUndefinedOri))
      qd::fuzz::broken("an edge out of range:", std::to_string(e.e) + "/" + std::to_string(e.o));
    n += e.e == qd::NoEdge;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qd::IncompleteInput input = qd::readIncompleteCube(text);
  if (!input.cube) {
    if (input.fault.empty()) qd::fuzz::broken("refused without a reason");
    return 0;
  }
  const std::string written = notationOf(*input.cube);
  const qd::IncompleteInput again = qd::readIncompleteCube(written);
  if (!again.cube) qd::fuzz::broken("written back, the cube is refused:", again.fault);
  if (again.cube->facelets != input.cube->facelets)
    qd::fuzz::broken("written back, another cube:", written);

  const qd::CubiCube cubie(*input.cube);
  const int emptyCorners = emptyPlaces(cubie.corners);
  const int emptyEdges = emptyPlaces(cubie.edges);
  for (int s = 0; s < qd::kSymmetries; ++s) {
    qd::CornerCubes corners;
    qd::EdgeCubes edges;
    qd::conjugateCorners(cubie.corners, s, corners);
    qd::conjugateEdges(cubie.edges, s, edges);
    if (emptyPlaces(corners) != emptyCorners || emptyPlaces(edges) != emptyEdges)
      qd::fuzz::broken("conjugated, the empty places changed in number; symmetry",
                       std::to_string(s));
  }
  return 0;
}
