// Numbering of faces, corners, edges and centres; the two-byte cubie records and the
// products of arrangements; the constant turn and symmetry-generator arrangements; the
// sticker tables of the facelet level.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qd {

enum Face : uint8_t { U = 0, R = 1, F = 2, D = 3, L = 4, B = 5 };
enum Corner : uint8_t { URF = 0, UFL, ULB, UBR, DFR, DLF, DBL, DRB, NoCorner = 8 };
enum Edge : uint8_t { UR = 0, UF, UL, UB, DR, DF, DL, DB, FR, FL, BL, BR, NoEdge = 12 };

// Orientation value meaning "not known" (incomplete cubes).
constexpr uint8_t kUndefinedOri = 6;

extern const std::array<std::string_view, 6> faceName;
extern const std::array<std::string_view, 8> cornerName;
extern const std::array<std::string_view, 12> edgeName;

// c: piece at this position (8 = undefined); o: 0..2 twist, 3..5 mirrored twist, 6 undefined.
struct CornerCubie {
  uint8_t c;
  uint8_t o;
  bool operator==(const CornerCubie&) const = default;
};
// e: piece at this position (12 = undefined); o: 0/1 flip, 6 undefined.
struct EdgeCubie {
  uint8_t e;
  uint8_t o;
  bool operator==(const EdgeCubie&) const = default;
};
// c: centre at this position; o: 0..3 quarter turns, 4..7 the same for a mirrored cube.
struct CenterCubie {
  uint8_t c;
  uint8_t o;
  bool operator==(const CenterCubie&) const = default;
};

using CornerCubes = std::array<CornerCubie, 8>;
using EdgeCubes = std::array<EdgeCubie, 12>;
using CenterCubes = std::array<CenterCubie, 6>;

CornerCubes identityCorners();
EdgeCubes identityEdges();
CenterCubes identityCenters();

// out = a*b: first a, then b. Inputs are copied first, so out may alias a or b.
void cornerMultiply(const CornerCubes& a, const CornerCubes& b, CornerCubes& out);
void edgeMultiply(const EdgeCubes& a, const EdgeCubes& b, EdgeCubes& out);
void centerMultiply(const CenterCubes& a, const CenterCubes& b, CenterCubes& out);
void cornerInverse(const CornerCubes& a, CornerCubes& out);
void edgeInverse(const EdgeCubes& a, EdgeCubes& out);
void centerInverse(const CenterCubes& a, CenterCubes& out);

// The six clockwise quarter turns U R F D L B.
extern const std::array<CornerCubes, 6> basicMoveCorner;
extern const std::array<EdgeCubes, 6> basicMoveEdge;
extern const std::array<CenterCubes, 6> basicMoveCenter;

// The four symmetry generators S_URF3, S_F2, S_U4, S_LR2.
enum SymGenerator : uint8_t { S_URF3 = 0, S_F2 = 1, S_U4 = 2, S_LR2 = 3 };
extern const std::array<CornerCubes, 4> symGenCorner;
extern const std::array<EdgeCubes, 4> symGenEdge;
extern const std::array<CenterCubes, 4> symGenCenter;

// For each edge position, its two neighbouring corner positions.
extern const std::array<std::array<uint8_t, 2>, 12> edgeCorners;

// The 18 moves m = 3*face + power - 1; filled by buildMoveCubes.
constexpr int kMoves = 18;
extern std::array<CornerCubes, 18> moveCubeCorner;
extern std::array<EdgeCubes, 18> moveCubeEdge;
void buildMoveCubes();

// ---- sticker level ----
// Facelet index = 9*face + k, k row by row on the unfolded net.
extern const uint8_t cornerFacelet[8][3];
extern const uint8_t cornerColor[8][3];
extern const uint8_t edgeFacelet[12][2];
extern const uint8_t edgeColor[12][2];
inline constexpr int faceletFace(int i) { return i / 9; }
// faceletMove[f][i]: where the sticker at i goes under a clockwise turn of face f.
extern const uint8_t faceletMove[6][54];
// faceletSym[g][i]: where the sticker at i goes under whole-cube generator g.
extern const uint8_t faceletSym[4][54];
// Sticker positions of the 48 letters of the facelet-string form.
extern const uint8_t faceletStringOrder[48];

}  // namespace qd
