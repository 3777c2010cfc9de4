/*
 * Supplies the constant arrangements for face turns and whole-cube symmetries, and the arithmetic
 * that multiplies and inverts arrangements. An arrangement is read by position: entry i names the
 * piece sitting there and its orientation, so a product looks up the left factor through the piece
 * numbers of the right one. Corners and centres share one orientation rule that also covers
 * mirrored cubes, while edges only add flips. The 18-move tables are the only mutable state here
 * and are usable only after buildMoveCubes has filled them from the quarter turns.
 */
#include "cube/CubeDefs.h"

namespace qd {

// The order must follow the enums Face, Corner and Edge, whose values index these three arrays.
const std::array<std::string_view, 6> faceName = {"U", "R", "F", "D", "L", "B"};
const std::array<std::string_view, 8> cornerName = {"URF", "UFL", "ULB", "UBR",
                                                    "DFR", "DLF", "DBL", "DRB"};
const std::array<std::string_view, 12> edgeName = {"UR", "UF", "UL", "UB", "DR", "DF",
                                                   "DL", "DB", "FR", "FL", "BL", "BR"};

CornerCubes identityCorners() {
  CornerCubes a;
  for (uint8_t i = 0; i < 8; ++i) a[i] = {i, 0};
  return a;
}
EdgeCubes identityEdges() {
  EdgeCubes a;
  for (uint8_t i = 0; i < 12; ++i) a[i] = {i, 0};
  return a;
}
CenterCubes identityCenters() {
  CenterCubes a;
  for (uint8_t i = 0; i < 6; ++i) a[i] = {i, 0};
  return a;
}

// Orientation arithmetic shared by corners (n = 3) and centres (n = 4): values n..2n-1 stand
// for a mirrored cube. Mirrored times mirrored is normal again.
static inline uint8_t combineOri(int x, int y, int n) {
  int o;
  if (x < n && y < n) {
    // Both normal: the sum modulo n, so 2 and 2 with n = 3 give 4 - 3 = 1.
    o = x + y;
    if (o >= n) o -= n;
  } else if (x < n) {
    // Only y is mirrored: the result stays in n..2n-1, so 2 and 5 with n = 3 give 7 - 3 = 4.
    o = x + y;
    if (o >= 2 * n) o -= n;
  } else if (y < n) {
    // Only x is mirrored: y now counts backwards, and the result is lifted back into the mirrored
    // range, so 4 and 2 with n = 3 give 2 + 3 = 5.
    o = x - y;
    if (o < n) o += n;
  } else {
    // Both mirrored: the offsets n cancel and a normal orientation remains, so 3 and 5 with n = 3
    // give -2 + 3 = 1.
    o = x - y;
    if (o < 0) o += n;
  }
  return static_cast<uint8_t>(o);
}

// The pieces of b serve as indices into a, so b must have every corner defined; a may contain
// undefined corners, which are simply carried along.
void cornerMultiply(const CornerCubes& a0, const CornerCubes& b0, CornerCubes& out) {
  const CornerCubes a = a0, b = b0;
  for (int i = 0; i < 8; ++i) {
    const CornerCubie& from = a[b[i].c];
    out[i].c = from.c;
    const int x = from.o, y = b[i].o;
    // The undefined value 6 lies outside the ranges combineOri handles, so it is caught first and
    // makes the result undefined.
    out[i].o = (x == kUndefinedOri || y == kUndefinedOri) ? kUndefinedOri : combineOri(x, y, 3);
  }
}

void centerMultiply(const CenterCubes& a0, const CenterCubes& b0, CenterCubes& out) {
  const CenterCubes a = a0, b = b0;
  for (int i = 0; i < 6; ++i) {
    const CenterCubie& from = a[b[i].c];
    out[i].c = from.c;
    out[i].o = combineOri(from.o, b[i].o, 4);
  }
}

void edgeMultiply(const EdgeCubes& a0, const EdgeCubes& b0, EdgeCubes& out) {
  const EdgeCubes a = a0, b = b0;
  for (int i = 0; i < 12; ++i) {
    const EdgeCubie& from = a[b[i].e];
    out[i].e = from.e;
    int o = from.o + b[i].o;
    // Two flips cancel. An undefined 6 on either side gives a sum of 6, 7 or 12, and all of these
    // collapse to undefined.
    if (o == 2)
      o = 0;
    else if (o >= 6)
      o = kUndefinedOri;
    out[i].o = static_cast<uint8_t>(o);
  }
}

// Needs each corner exactly once, because piece numbers are used as positions to write to.
void cornerInverse(const CornerCubes& a0, CornerCubes& out) {
  const CornerCubes a = a0;
  for (uint8_t i = 0; i < 8; ++i) out[a[i].c].c = i;
  // A second loop is needed because the first fills out in the order of a's pieces, not by j. A
  // normal twist t becomes -t modulo 3, so 1 becomes 2; a mirrored twist stays, since combineOri
  // subtracts it from itself and gives 0.
  for (int j = 0; j < 8; ++j) {
    const uint8_t t = a[out[j].c].o;
    out[j].o = t < 3 ? static_cast<uint8_t>((3 - t) % 3) : t;
  }
}

void centerInverse(const CenterCubes& a0, CenterCubes& out) {
  const CenterCubes a = a0;
  for (uint8_t i = 0; i < 6; ++i) out[a[i].c].c = i;
  for (int j = 0; j < 6; ++j) {
    const uint8_t t = a[out[j].c].o;
    out[j].o = t < 4 ? static_cast<uint8_t>((4 - t) % 4) : t;
  }
}

void edgeInverse(const EdgeCubes& a0, EdgeCubes& out) {
  const EdgeCubes a = a0;
  for (uint8_t i = 0; i < 12; ++i) out[a[i].e].e = i;
  // A flip is its own inverse, so it is only moved to the new position.
  for (int j = 0; j < 12; ++j) out[j].o = a[out[j].e].o;
}

// A face turn leaves all centres in place and gives just its own centre one quarter turn.
static constexpr CenterCubes centerTurn(uint8_t face) {
  CenterCubes a{};
  for (uint8_t i = 0; i < 6; ++i) a[i] = {i, static_cast<uint8_t>(i == face ? 1 : 0)};
  return a;
}

// The piece tables stay one cube per line (each line is a move or a symmetry generator, in
// face or generator order), which the formatter would break into one piece per line.
// clang-format off
const std::array<CornerCubes, 6> basicMoveCorner = {{
    {{{UBR, 0}, {URF, 0}, {UFL, 0}, {ULB, 0}, {DFR, 0}, {DLF, 0}, {DBL, 0}, {DRB, 0}}},
    {{{DFR, 2}, {UFL, 0}, {ULB, 0}, {URF, 1}, {DRB, 1}, {DLF, 0}, {DBL, 0}, {UBR, 2}}},
    {{{UFL, 1}, {DLF, 2}, {ULB, 0}, {UBR, 0}, {URF, 2}, {DFR, 1}, {DBL, 0}, {DRB, 0}}},
    {{{URF, 0}, {UFL, 0}, {ULB, 0}, {UBR, 0}, {DLF, 0}, {DBL, 0}, {DRB, 0}, {DFR, 0}}},
    {{{URF, 0}, {ULB, 1}, {DBL, 2}, {UBR, 0}, {DFR, 0}, {UFL, 2}, {DLF, 1}, {DRB, 0}}},
    {{{URF, 0}, {UFL, 0}, {UBR, 1}, {DRB, 2}, {DFR, 0}, {DLF, 0}, {ULB, 2}, {DBL, 1}}},
}};

// Entry i is the piece that arrives at position i: in the second row, the R turn, position UR
// receives FR. Only the F and B rows flip edges, so the other four turns leave the flip count
// unchanged.
const std::array<EdgeCubes, 6> basicMoveEdge = {{
    {{{UB, 0}, {UR, 0}, {UF, 0}, {UL, 0}, {DR, 0}, {DF, 0}, {DL, 0}, {DB, 0}, {FR, 0}, {FL, 0},
      {BL, 0}, {BR, 0}}},
    {{{FR, 0}, {UF, 0}, {UL, 0}, {UB, 0}, {BR, 0}, {DF, 0}, {DL, 0}, {DB, 0}, {DR, 0}, {FL, 0},
      {BL, 0}, {UR, 0}}},
    {{{UR, 0}, {FL, 1}, {UL, 0}, {UB, 0}, {DR, 0}, {FR, 1}, {DL, 0}, {DB, 0}, {UF, 1}, {DF, 1},
      {BL, 0}, {BR, 0}}},
    {{{UR, 0}, {UF, 0}, {UL, 0}, {UB, 0}, {DF, 0}, {DL, 0}, {DB, 0}, {DR, 0}, {FR, 0}, {FL, 0},
      {BL, 0}, {BR, 0}}},
    {{{UR, 0}, {UF, 0}, {BL, 0}, {UB, 0}, {DR, 0}, {DF, 0}, {FL, 0}, {DB, 0}, {FR, 0}, {UL, 0},
      {DL, 0}, {BR, 0}}},
    {{{UR, 0}, {UF, 0}, {UL, 0}, {BR, 1}, {DR, 0}, {DF, 0}, {DL, 0}, {BL, 1}, {FR, 0}, {FL, 0},
      {UB, 1}, {DB, 1}}},
}};

const std::array<CenterCubes, 6> basicMoveCenter = {centerTurn(0), centerTurn(1), centerTurn(2),
                                                    centerTurn(3), centerTurn(4), centerTurn(5)};

// The last row is the mirror: its twist 3 on each corner moves a normal cube into the range 3..5,
// and applying it twice leads back to 0..2.
const std::array<CornerCubes, 4> symGenCorner = {{
    {{{URF, 1}, {DFR, 2}, {DLF, 1}, {UFL, 2}, {UBR, 2}, {DRB, 1}, {DBL, 2}, {ULB, 1}}},
    {{{DLF, 0}, {DFR, 0}, {DRB, 0}, {DBL, 0}, {UFL, 0}, {URF, 0}, {UBR, 0}, {ULB, 0}}},
    {{{UBR, 0}, {URF, 0}, {UFL, 0}, {ULB, 0}, {DRB, 0}, {DFR, 0}, {DLF, 0}, {DBL, 0}}},
    {{{UFL, 3}, {URF, 3}, {UBR, 3}, {ULB, 3}, {DLF, 3}, {DFR, 3}, {DRB, 3}, {DBL, 3}}},
}};

// Edges have no mirrored orientation, so the mirror row carries flip 0 and only corners and
// centres record the reflection.
const std::array<EdgeCubes, 4> symGenEdge = {{
    {{{UF, 1}, {FR, 0}, {DF, 1}, {FL, 0}, {UB, 1}, {BR, 0}, {DB, 1}, {BL, 0}, {UR, 1}, {DR, 1},
      {DL, 1}, {UL, 1}}},
    {{{DL, 0}, {DF, 0}, {DR, 0}, {DB, 0}, {UL, 0}, {UF, 0}, {UR, 0}, {UB, 0}, {FL, 0}, {FR, 0},
      {BR, 0}, {BL, 0}}},
    {{{UB, 0}, {UR, 0}, {UF, 0}, {UL, 0}, {DB, 0}, {DR, 0}, {DF, 0}, {DL, 0}, {BR, 1}, {FR, 1},
      {FL, 1}, {BL, 1}}},
    {{{UL, 0}, {UF, 0}, {UR, 0}, {UB, 0}, {DL, 0}, {DF, 0}, {DR, 0}, {DB, 0}, {FL, 0}, {FR, 0},
      {BR, 0}, {BL, 0}}},
}};

// Unlike the face turns, these move the centres themselves, and the orientation records how far
// each is rotated on the way. The 4 in the mirror row means mirrored without a turn.
const std::array<CenterCubes, 4> symGenCenter = {{
    {{{F, 1}, {U, 2}, {R, 1}, {B, 1}, {D, 0}, {L, 3}}},
    {{{D, 2}, {L, 2}, {F, 2}, {U, 2}, {R, 2}, {B, 2}}},
    {{{U, 1}, {B, 0}, {R, 0}, {D, 3}, {F, 0}, {L, 0}}},
    {{{U, 4}, {L, 4}, {F, 4}, {D, 4}, {R, 4}, {B, 4}}},
}};

// Indexed by edge position: entry 8, FR, lies between URF and DFR.
const std::array<std::array<uint8_t, 2>, 12> edgeCorners = {{
    {URF, UBR}, {UFL, URF}, {ULB, UFL}, {UBR, ULB},
    {DRB, DFR}, {DFR, DLF}, {DLF, DBL}, {DBL, DRB},
    {URF, DFR}, {DLF, UFL}, {DBL, ULB}, {UBR, DRB}}};
// clang-format on

std::array<CornerCubes, 18> moveCubeCorner;
// Until buildMoveCubes runs, both move tables are zero, which reads as piece 0 at every position
// and not as the solved cube.
std::array<EdgeCubes, 18> moveCubeEdge;

// Each face fills three consecutive slots: R, face 1, gets its quarter turn in 3, its half turn in
// 4 and its three-quarter turn in 5. The half turn must be computed first because the last product
// builds on it.
void buildMoveCubes() {
  for (int f = 0; f < 6; ++f) {
    moveCubeCorner[3 * f] = basicMoveCorner[f];
    moveCubeEdge[3 * f] = basicMoveEdge[f];
    cornerMultiply(basicMoveCorner[f], basicMoveCorner[f], moveCubeCorner[3 * f + 1]);
    edgeMultiply(basicMoveEdge[f], basicMoveEdge[f], moveCubeEdge[3 * f + 1]);
    cornerMultiply(moveCubeCorner[3 * f + 1], basicMoveCorner[f], moveCubeCorner[3 * f + 2]);
    edgeMultiply(moveCubeEdge[3 * f + 1], basicMoveEdge[f], moveCubeEdge[3 * f + 2]);
  }
}

}  // namespace qd
