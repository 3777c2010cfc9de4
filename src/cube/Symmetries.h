// The 48 symmetries of the cube: number s = 16a + 8b + 2c + d is
// S_URF3^a * S_F2^b * S_U4^c * S_LR2^d. Numbers 0..15 keep the U-D axis.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cube/CubeDefs.h"

namespace qd {

class CubiCube;

constexpr int kSymmetries = 48;
constexpr int kUdSymmetries = 16;

extern std::array<CornerCubes, 48> symCorner;
extern std::array<EdgeCubes, 48> symEdge;
extern std::array<CenterCubes, 48> symCenter;
extern uint8_t symInv[48];
extern uint8_t symMult[48][48];
// moveConj[s][m]: move number of  s * m * s^-1.
extern uint8_t moveConj[48][18];

constexpr int kSymGroups = 35;
extern const std::array<std::string_view, 35> symGroupName;
extern const std::array<uint64_t, 35> symGroupSet;

void buildSymmetryTables();
bool isCornersSolved(const CubiCube& cube);

// Conjugation helpers: result = sym(s) * x * sym(symInv[s]).
void conjugateCorners(const CornerCubes& x, int s, CornerCubes& out);
void conjugateEdges(const EdgeCubes& x, int s, EdgeCubes& out);
void conjugateCenters(const CenterCubes& x, int s, CenterCubes& out);
// The whole cube (corners, edges, centres) conjugated in place: s * cube * s^-1.
void conjugateCube(CubiCube& cube, int s);

}  // namespace qd
