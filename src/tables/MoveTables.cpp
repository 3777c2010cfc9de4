// Raw-coordinate move tables and the small derived tables.
#include "cube/Symmetries.h"
#include "tables/CoordCube.h"
#include "tables/StandardTables.h"

namespace qd {

uint16_t twistMove[kTwists][18];
uint16_t flipMove[kFlips][18];
int16_t sliceMove[kSlices][18];
uint16_t sliceSortedMove[kSliceSorted][18];
uint16_t cornPermMove[kCornPerms][18];
uint16_t udEdgePermMove[kUdEdgePerms][18];
uint16_t cornSliceMove[kCornSlices][18];
uint16_t centerTwistMove[kCenterTwists][18];
uint16_t centerParityMove[kCenterParities][18];
uint8_t centerTwistParity[kCenterTwists];
uint8_t slicePermParity[24];
uint16_t udEdgePermFromSlices[kSliceSorted][24];
uint16_t cornPermKey[kCornPerms];

namespace {

// For every value: set it and read the coordinate after one quarter turn of each face (a copy
// of the cube turned once); the half and the inverse turn then follow from the table itself,
// as the quarter turn applied twice and three times. Where only phase-2 moves count, the
// quarter turns of R, F, L and B leave the coordinate's domain: their half turns are made
// directly and nothing else is needed of those faces.
enum class Pieces { Corners, Edges, Centers };

template <Pieces kind>
void turn(CubiCube& cube, int f) {
  if constexpr (kind == Pieces::Corners)
    cube.moveCorners(f);
  else if constexpr (kind == Pieces::Edges)
    cube.moveEdges(f);
  else
    cube.moveCenters(f);
}

template <Pieces kind, typename T, size_t N, typename Set, typename Get>
void fillMoveTable(T (&table)[N][18], Set set, Get get, ProgressSink* progress,
                   bool phase2Only = false) {
  CubiCube base;
  for (size_t i = 0; i < N; ++i) {
    if (progress && i % 4096 == 0) progress->processPendingMessages();
    set(base, static_cast<uint16_t>(i));
    for (int f = 0; f < 6; ++f) {
      CubiCube cube = base;
      turn<kind>(cube, f);
      if (phase2Only && !isPhase2Move(3 * f)) {
        turn<kind>(cube, f);
        table[i][3 * f] = table[i][3 * f + 2] = T{0};
        table[i][3 * f + 1] = static_cast<T>(get(cube));
      } else {
        table[i][3 * f] = static_cast<T>(get(cube));
      }
    }
  }
  for (size_t i = 0; i < N; ++i) {
    for (int f = 0; f < 6; ++f) {
      if (phase2Only && !isPhase2Move(3 * f)) continue;
      const T half = table[table[i][3 * f]][3 * f];
      table[i][3 * f + 1] = half;
      table[i][3 * f + 2] = table[half][3 * f];
    }
  }
}

// Lehmer rank of n small values, the same code as the permutation coordinates.
int rank(const uint8_t* v, int n) {
  int r = 0;
  for (int b = n - 1; b >= 1; --b) {
    int c = 0;
    for (int i = 0; i < b; ++i)
      if (v[i] > v[b]) ++c;
    r = (r + c) * b;
  }
  return r;
}

uint16_t keyOf(const CubiCube& cube) {
  uint8_t top[4];
  int seen = 0;
  for (int p = 0; p < 4; ++p) {
    top[p] = cube.corners[p].c;
    if (top[p] <= UBR) ++seen;
  }
  if (seen != 4) return kNoCornPermKey;
  int posDFR = 0, posDLF = 0;
  for (int p = 4; p < 8; ++p) {
    if (cube.corners[p].c == DFR) posDFR = p - 4;
    if (cube.corners[p].c == DLF) posDLF = p - 4;
  }
  const int c = 3 * posDFR + (posDLF > posDFR ? posDLF - 1 : posDLF);
  return static_cast<uint16_t>(12 * rank(top, 4) + c);
}

}  // namespace

void buildMoveTables(TableContext& ctx) {
  ProgressSink* p = &ctx.progress;
  fillMoveTable<Pieces::Corners>(
      twistMove, [](CubiCube& c, uint16_t v) { c.setTwist(v); },
      [](const CubiCube& c) { return c.getTwist(); }, p);
  p->setPosition(30);
  fillMoveTable<Pieces::Edges>(
      flipMove, [](CubiCube& c, uint16_t v) { c.setFlip(v); },
      [](const CubiCube& c) { return c.getFlip(); }, nullptr);
  fillMoveTable<Pieces::Corners>(
      cornSliceMove, [](CubiCube& c, uint16_t v) { c.setCornSlice(v); },
      [](const CubiCube& c) { return c.getCornSlice(); }, nullptr);
  fillMoveTable<Pieces::Edges>(
      sliceSortedMove, [](CubiCube& c, uint16_t v) { c.setSliceSorted(v); },
      [](const CubiCube& c) { return c.getSliceSorted(); }, p);
  p->setPosition(50);
  fillMoveTable<Pieces::Corners>(
      cornPermMove, [](CubiCube& c, uint16_t v) { c.setCornPerm(v); },
      [](const CubiCube& c) { return c.getCornPerm(); }, p);
  p->setPosition(60);
  {
    CubiCube cube;
    for (int i = 0; i < kCornPerms; ++i) {
      cube.setCornPerm(static_cast<uint16_t>(i));
      cornPermKey[i] = keyOf(cube);
    }
  }
  fillMoveTable<Pieces::Edges>(
      udEdgePermMove, [](CubiCube& c, uint16_t v) { c.setUdEdgePerm(v); },
      [](const CubiCube& c) { return c.getUdEdgePerm(); }, p, true);
  p->setPosition(70);
  buildSliceSortedSymMove();
  fillMoveTable<Pieces::Centers>(
      centerTwistMove, [](CubiCube& c, uint16_t v) { c.setCenterTwist(v); },
      [](const CubiCube& c) { return c.getCenterTwist(); }, p);
  fillMoveTable<Pieces::Centers>(
      centerParityMove, [](CubiCube& c, uint16_t v) { c.setCenterParity(v); },
      [](const CubiCube& c) { return c.getCenterParity(); }, nullptr);
  {
    CubiCube cube;
    for (int v = 0; v < kCenterTwists; ++v) {
      cube.setCenterTwist(static_cast<uint16_t>(v));
      centerTwistParity[v] = cube.centerRFLBTwistZero() ? 0 : 1;
    }
    CubiCube edges;
    for (int v = 0; v < 24; ++v) {
      edges.setSliceSorted(static_cast<uint16_t>(v));
      slicePermParity[v] = edges.sliceParityEven() ? 0 : 1;
    }
  }
  fillMoveTable<Pieces::Edges>(
      sliceMove, [](CubiCube& c, uint16_t v) { c.setSlice(v); },
      [](const CubiCube& c) { return c.getSlice(); }, nullptr);
  p->processPendingMessages();
}

void buildUdEdgePermFromSlices() {
  for (auto& row : udEdgePermFromSlices)
    for (uint16_t& e : row) e = kNoUdEdgePerm;
  for (int n = 0; n < kUdEdgePerms; ++n) {
    CubiCube cube;
    cube.setUdEdgePerm(static_cast<uint16_t>(n));
    conjugateEdges(cube.edges, 16, cube.edges);
    const int a = cube.getSliceSorted();
    conjugateEdges(cube.edges, 16, cube.edges);
    const int b = cube.getSliceSorted() % 24;
    udEdgePermFromSlices[a][b] = static_cast<uint16_t>(n);
  }
}

void setCornPermByKey(CubiCube& cube, uint16_t key) {
  const bool edgeEven = cube.edgeParityEven();
  CubiCube probe;
  for (int i = 0; i < kCornPerms; ++i) {
    if (cornPermKey[i] != key) continue;
    probe.setCornPerm(static_cast<uint16_t>(i));
    if (probe.cornerParityEven() == edgeEven) {
      cube.setCornPerm(static_cast<uint16_t>(i));
      return;
    }
  }
}

}  // namespace qd
