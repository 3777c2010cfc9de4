#include "cube/Symmetries.h"

#include <type_traits>

#include "cube/CubiCube.h"

namespace qd {

std::array<CornerCubes, 48> symCorner;
std::array<EdgeCubes, 48> symEdge;
std::array<CenterCubes, 48> symCenter;
uint8_t symInv[48];
uint8_t symMult[48][48];
uint8_t moveConj[48][18];

// The index runs parallel to symGroupSet. "Cs(a)" and "Cs(b)" each occur twice, with different
// sets, so the index identifies an entry and the name does not.
const std::array<std::string_view, 35> symGroupName = {
    "Oh",        "O",        "Td",        "D3d",       "Th",      "C3v",    "T",
    "D4h",       "D3",       "D4",        "D2d(face)", "C4v",     "C4h",    "D2h(edge)",
    "D2d(edge)", "S6",       "D2h(face)", "C2v(a1)",   "C2v(b)",  "C2h(b)", "D2(edge)",
    "C4",        "D2(face)", "S4",        "C2h(a)",    "C2v(a2)", "C3",     "Cs(b)",
    "C2(b)",     "C2(a)",    "Cs(a)",     "Ci",        "C1",      "Cs(a)",  "Cs(b)"};

namespace {
// The 64-bit 1 matters: symmetry numbers go up to 47, too far for shifting a 32-bit int.
constexpr uint64_t bits(std::initializer_list<int> syms) {
  uint64_t r = 0;
  for (int s : syms) r |= uint64_t{1} << s;
  return r;
}
constexpr uint64_t range(int from, int to) {
  uint64_t r = 0;
  for (int s = from; s <= to; ++s) r |= uint64_t{1} << s;
  return r;
}
constexpr uint64_t evens() {
  uint64_t r = 0;
  for (int s = 0; s < 48; s += 2) r |= uint64_t{1} << s;
  return r;
}
}  // namespace

// Bit s of a mask says that symmetry s belongs to the group; bit 0, the identity, is set in every
// one. "C4" is {0, 2, 4, 6}, so its mask is 1 + 4 + 16 + 64 = 85.
const std::array<uint64_t, 35> symGroupSet = {
    range(0, 47),
    evens(),
    bits({0,  3,  4,  7,  8,  11, 12, 15, 16, 19, 20, 23,
          24, 27, 28, 31, 32, 35, 36, 39, 40, 43, 44, 47}),
    bits({0, 3, 10, 13, 16, 19, 26, 29, 32, 35, 42, 45}),
    bits(
        {0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33, 36, 37, 40, 41, 44, 45}),
    bits({0, 3, 16, 19, 32, 35}),
    bits({0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44}),
    range(0, 15),
    bits({0, 10, 16, 26, 32, 42}),
    bits({0, 2, 4, 6, 8, 10, 12, 14}),
    bits({0, 3, 4, 7, 8, 11, 12, 15}),
    range(0, 7),
    bits({0, 2, 4, 6, 9, 11, 13, 15}),
    bits({0, 3, 4, 7, 9, 10, 13, 14}),
    bits({0, 1, 4, 5, 10, 11, 14, 15}),
    bits({0, 13, 16, 29, 32, 45}),
    bits({0, 1, 4, 5, 8, 9, 12, 13}),
    bits({0, 3, 4, 7}),
    bits({0, 7, 9, 10}),
    bits({0, 3, 10, 13}),
    bits({0, 4, 10, 14}),
    bits({0, 2, 4, 6}),
    bits({0, 4, 8, 12}),
    bits({0, 4, 11, 15}),
    bits({0, 4, 9, 13}),
    bits({0, 1, 4, 5}),
    bits({0, 16, 32}),
    bits({0, 7}),
    bits({0, 10}),
    bits({0, 4}),
    bits({0, 9}),
    bits({0, 13}),
    bits({0}),
    bits({0, 1}),
    bits({0, 3}),
};

// The first symmetry whose corners agree with c at positions 0..2; three corners of one face
// fix the symmetry.
static int symmetryByCorners(const CornerCubes& c) {
  for (int k = 0; k < 48; ++k)
    if (symCorner[k][0].c == c[0].c && symCorner[k][1].c == c[1].c && symCorner[k][2].c == c[2].c)
      return k;
  return -1;
}

void buildSymmetryTables() {
  CubiCube cube;
  // Each loop applies its generator until it is back at the identity (two S_LR2, four S_U4), so it
  // hands the enclosing loop the cube it started with, and s stays in step with a, b, c and d.
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 2; ++b) {
      for (int c = 0; c < 4; ++c) {
        for (int d = 0; d < 2; ++d) {
          const int s = 16 * a + 8 * b + 2 * c + d;
          symCorner[s] = cube.corners;
          symEdge[s] = cube.edges;
          symCenter[s] = cube.centers;
          cube.applySymGenerator(S_LR2);
        }
        cube.applySymGenerator(S_U4);
      }
      cube.applySymGenerator(S_F2);
    }
    cube.applySymGenerator(S_URF3);
  }

  for (int i = 0; i < 48; ++i) {
    for (int j = 0; j < 48; ++j) {
      CornerCubes prod;
      cornerMultiply(symCorner[i], symCorner[j], prod);
      // Home corners at the first three positions are enough to recognise the identity, so j is
      // the inverse of i.
      if (prod[0].c == URF && prod[1].c == UFL && prod[2].c == ULB) {
        symInv[i] = static_cast<uint8_t>(j);
        break;
      }
    }
  }

  for (int i = 0; i < 48; ++i)
    for (int j = 0; j < 48; ++j) {
      CornerCubes prod;
      cornerMultiply(symCorner[i], symCorner[j], prod);
      symMult[i][j] = static_cast<uint8_t>(symmetryByCorners(prod));
    }

  for (int f = 0; f < 6; ++f) {
    CubiCube turned;
    for (int t = 1; t <= 3; ++t) {
      // Not reset between rounds: in round t it holds t quarter turns of f.
      turned.move(f);
      const int m = 3 * f + t - 1;
      for (int s = 0; s < 48; ++s) {
        CubiCube conj;
        conjugateCorners(turned.corners, s, conj.corners);
        bool found = false;
        for (int f2 = 0; f2 < 6 && !found; ++f2) {
          CubiCube probe = conj;
          for (int t2 = 1; t2 <= 3; ++t2) {
            probe.move(f2);
            if (isCornersSolved(probe)) {
              // If t2 further turns solve the corners, the conjugate itself is 4 - t2 quarter
              // turns of f2, numbered 3 * f2 + (4 - t2) - 1. For s = 0 and m = 3, one turn of face
              // 1, t2 = 3 gives 3 again.
              moveConj[s][m] = static_cast<uint8_t>(3 * f2 + (3 - t2));
              found = true;
              break;
            }
          }
        }
      }
    }
  }
}

bool isCornersSolved(const CubiCube& cube) {
  for (int i = 0; i < 8; ++i)
    if (cube.corners[i].c != i || cube.corners[i].o != 0) return false;
  return true;
}

namespace {

// sym * x reads sym at the place x names, so an empty place of a partial arrangement (NoCorner,
// NoEdge) would read past the end of sym and take whatever lies there: the incomplete-cube tables
// conjugate such arrangements. The place stays empty instead. Its orientation is kept where sym
// turns every piece alike (the U-D symmetries for corners): where the turn depends on which
// piece it is, an unknown piece has an unknown orientation.
template <class Cubes, class Multiply>
Cubes symTimesPartial(const Cubes& sym, const Cubes& x, uint8_t empty, Multiply multiply) {
  auto pieceOf = [](auto& cubie) -> auto& {
    if constexpr (std::is_same_v<Cubes, CornerCubes>)
      return cubie.c;
    else
      return cubie.e;
  };
  // A stand-in piece with the place's orientation; its piece goes again below.
  Cubes filled = x;
  for (auto& cubie : filled)
    if (pieceOf(cubie) >= empty) pieceOf(cubie) = 0;
  Cubes out;
  multiply(sym, filled, out);
  bool sameTurn = true;
  for (const auto& cubie : sym) sameTurn = sameTurn && cubie.o == sym[0].o;
  for (size_t i = 0; i < x.size(); ++i) {
    if (pieceOf(x[i]) < empty) continue;
    pieceOf(out[i]) = empty;
    if (!sameTurn) out[i].o = kUndefinedOri;
  }
  return out;
}

bool hasEmptyPlace(const CornerCubes& x) {
  for (const CornerCubie& c : x)
    if (c.c >= NoCorner) return true;
  return false;
}

bool hasEmptyPlace(const EdgeCubes& x) {
  for (const EdgeCubie& e : x)
    if (e.e >= NoEdge) return true;
  return false;
}

}  // namespace

void conjugateCorners(const CornerCubes& x, int s, CornerCubes& out) {
  if (hasEmptyPlace(x))
    out = symTimesPartial(symCorner[s], x, NoCorner, cornerMultiply);
  else
    cornerMultiply(symCorner[s], x, out);
  cornerMultiply(out, symCorner[symInv[s]], out);
}

void conjugateEdges(const EdgeCubes& x, int s, EdgeCubes& out) {
  if (hasEmptyPlace(x))
    out = symTimesPartial(symEdge[s], x, NoEdge, edgeMultiply);
  else
    edgeMultiply(symEdge[s], x, out);
  edgeMultiply(out, symEdge[symInv[s]], out);
}

void conjugateCenters(const CenterCubes& x, int s, CenterCubes& out) {
  centerMultiply(symCenter[s], x, out);
  centerMultiply(out, symCenter[symInv[s]], out);
}

void conjugateCube(CubiCube& cube, int s) {
  conjugateCorners(cube.corners, s, cube.corners);
  conjugateEdges(cube.edges, s, cube.edges);
  conjugateCenters(cube.centers, s, cube.centers);
}

}  // namespace qd
