// Symmetry-reduced coordinates: class representatives, the symmetry coordinate of a cube, and
// the conjugation tables that carry a second coordinate into a representative's frame.
#include <vector>

#include "cube/Symmetries.h"
#include "tables/CoordCube.h"
#include "tables/StandardTables.h"
#include "tables/TableFile.h"

namespace qd {

// Two cube states that a symmetry maps onto each other share a class here, so tables need a row
// per class instead of one per raw coordinate. The class builders fill the sorted representative
// lists first; the get...Sym functions search those lists, and the symmetry move tables are then
// filled through those searches. That order is required, because a search before its list is
// filled finds wrong classes or none. A symmetry coordinate is 16 * class + s, where conjugating
// the cube with s gives the representative. The conjugation tables use the same s as their second
// index.
std::vector<uint32_t> flipUDsliceRep;
uint32_t sliceSortedRep[kSliceSortedClasses];
uint16_t cornPermRep[kCornPermClasses];
// Holds 16 * class + s directly for each permutation, so no search is needed: class 2 reached with
// s = 5 is stored as 37. It is signed because -1 marks an entry without a class while the table is
// built.
int32_t cornPermClassOf[kCornPerms];
TableData<uint32_t> flipUDsliceSymMove;
uint32_t sliceSortedSymMove[kSliceSortedClasses][18];

uint16_t twistConj[kTwists][16];
uint16_t cornSliceConj[kCornSlices][16];
uint16_t cornPermConj[kCornPerms][16];
uint16_t udEdgePermConj[kUdEdgePerms][16];
// Covers sliceSorted values 0 to 23 only; a larger value must not be used as an index.
uint16_t sliceSortedConj[24][16];
uint16_t centerParityConj[kCenterParities][16];

namespace {
constexpr int kFlipSliceRaw = kSlices * kFlips;  // 1,013,760
constexpr size_t kRawFlipSliceBytes = kFlipSliceClasses * 4;
constexpr size_t kFlipSliceMoveBytes = size_t{kFlipSliceClasses} * 18 * 4;

// The flip is below 2048, so / 2048 and % 2048 take the value apart again: slice 1 with flip 5
// gives 2053.
uint32_t flipSliceRaw(const CubiCube& c) { return 2048u * c.getSlice() + c.getFlip(); }
}  // namespace

// Binary search that needs an ascending list; returns the index, or -1 when the value is absent.
// The empty test must come first, since list[count - 1] would otherwise read before the list.
int findRep(const uint32_t* list, int count, uint32_t value) {
  if (count == 0 || value > list[count - 1]) return -1;
  int lo = 0, hi = count, last = -1;
  for (;;) {
    const int mid = (lo + hi) / 2;
    // The same midpoint twice means the interval can shrink no further. Searching 8 in {3, 7, 9}
    // probes indexes 1, 2, 1 and then 1 again, which ends the search.
    if (mid == last) return -1;
    last = mid;
    if (value < list[mid])
      hi = mid;
    else if (value > list[mid])
      lo = mid;
    else
      return mid;
  }
}

// Tries the symmetries in ascending order, so the lowest s that leads to a representative is the
// one returned, even when several do. The cube is rebuilt from slice and flip, which makes the
// result depend on those two alone.
int32_t getFlipUDsliceSym(const CubiCube& cube) {
  CubiCube fresh;
  fresh.setSlice(cube.getSlice());
  fresh.setFlip(cube.getFlip());
  for (int s = 0; s < kUdSymmetries; ++s) {
    CubiCube conj;
    conjugateEdges(fresh.edges, s, conj.edges);
    const int c = findRep(flipUDsliceRep.data(), kFlipSliceClasses, flipSliceRaw(conj));
    if (c >= 0) return 16 * c + s;
  }
  return -1;
}

int32_t getSliceSortedSym(const CubiCube& cube) {
  for (int s = 0; s < kUdSymmetries; ++s) {
    CubiCube conj;
    conjugateEdges(cube.edges, s, conj.edges);
    const int c = findRep(sliceSortedRep, kSliceSortedClasses, conj.getSliceSorted());
    if (c >= 0) return 16 * c + s;
  }
  return -1;
}

// Inverse of getSliceSortedSym up to the choice of s: the representative is s * X * s^-1, so
// conjugating it with the inverse of s brings X back. The edges are both input and output of the
// conjugation.
void setSliceSortedSym(CubiCube& cube, int32_t v) {
  cube.setSliceSorted(static_cast<uint16_t>(sliceSortedRep[v / 16]));
  conjugateEdges(cube.edges, symInv[v % 16], cube.edges);
}

// Tests the cube as it stands, without trying symmetries. Index 0 is a valid class, hence the
// comparison with >= 0.
bool isFlipUDsliceRep(const CubiCube& cube) {
  return findRep(flipUDsliceRep.data(), kFlipSliceClasses, flipSliceRaw(cube)) >= 0;
}

bool isSliceSortedRep(const CubiCube& cube) {
  return findRep(sliceSortedRep, kSliceSortedClasses, cube.getSliceSorted()) >= 0;
}

void loadOrCreateRawFlipSlice(TableContext& ctx) {
  flipUDsliceRep.assign(kFlipSliceClasses, 0);
  if (!readTableFile(ctx, "RawFlipSlice", flipUDsliceRep.data(), kRawFlipSliceBytes)) {
    // Opened before the computation, so a folder that cannot be written to is reported before the
    // work is done.
    TableFileWriter out(ctx, "RawFlipSlice");
    std::vector<uint8_t> visited(kFlipSliceRaw / 8, 0);
    // Drops the zeros, or the contents of a file that failed its digest, but keeps the capacity
    // for the classes appended below.
    flipUDsliceRep.clear();
    ctx.progress.showProgress(0, kSlices - 1, "Creating RawFlipSlice (252 KB)");
    CubiCube cube;
    for (int j = 0; j < kSlices; ++j) {
      ctx.progress.setPosition(j);
      ctx.progress.processPendingMessages();
      cube.setSlice(static_cast<uint16_t>(j));
      for (int f = 0; f < kFlips; ++f) {
        const uint32_t r = 2048u * j + f;
        // One bit per raw value: 2053 is bit 5 of byte 256. Values are visited in ascending order,
        // so the first unmarked one is the smallest of its class, and the list comes out sorted as
        // findRep requires.
        if (visited[r >> 3] >> (r & 7) & 1) continue;
        flipUDsliceRep.push_back(r);
        cube.setFlip(static_cast<uint16_t>(f));
        for (int s = 0; s < kUdSymmetries; ++s) {
          CubiCube conj;
          conjugateEdges(cube.edges, symInv[s], conj.edges);
          const uint32_t c = flipSliceRaw(conj);
          visited[c >> 3] |= static_cast<uint8_t>(1u << (c & 7));
        }
      }
    }
    if (flipUDsliceRep.size() != kFlipSliceClasses)
      throw TableError("RawFlipSlice: found " + std::to_string(flipUDsliceRep.size()) +
                       " classes instead of 64430");
    out.write(flipUDsliceRep.data(), kRawFlipSliceBytes);
    out.commit();
    // Creation rescaled the bar to the slice count; the 0 to 100 range must be back before the
    // position is set to 10.
    ctx.progress.showProgress(0, 100, "Loading...");
  }
  ctx.progress.setPosition(10);
}

void buildSliceSortedClasses(TableContext& ctx) {
  std::vector<bool> visited(kSliceSorted, false);
  int k = 0;
  for (int v = 0; v < kSliceSorted; ++v) {
    if (visited[v]) continue;
    // Checked before the store, so an excess class cannot write past the end of the array. The
    // test after the loop catches too few classes.
    if (k == kSliceSortedClasses) throw TableError("sliceSorted: too many classes");
    sliceSortedRep[k++] = static_cast<uint32_t>(v);
    CubiCube cube;
    cube.setSliceSorted(static_cast<uint16_t>(v));
    for (int s = 0; s < kUdSymmetries; ++s) {
      CubiCube conj;
      conjugateEdges(cube.edges, s, conj.edges);
      visited[conj.getSliceSorted()] = true;
    }
  }
  if (k != kSliceSortedClasses) throw TableError("sliceSorted: wrong number of classes");
  ctx.progress.processPendingMessages();
}

void buildCornPermClasses(TableContext& ctx) {
  for (int32_t& c : cornPermClassOf) c = -1;
  int k = 0;
  for (int i = 0; i < kCornPerms; ++i) {
    if (i % 256 == 0) ctx.progress.processPendingMessages();
    if (cornPermClassOf[i] != -1) continue;
    if (k == kCornPermClasses) throw TableError("cornPerm: too many classes");
    CubiCube cube;
    cube.setCornPerm(static_cast<uint16_t>(i));
    for (int s = 0; s < kUdSymmetries; ++s) {
      CubiCube conj;
      conjugateCorners(cube.corners, symInv[s], conj.corners);
      const int a = conj.getCornPerm();
      // With a = s^-1 * X * s, conjugating a with s leads back to the representative, as the
      // coordinate demands. A permutation reached by several symmetries keeps the lowest s.
      if (cornPermClassOf[a] == -1) cornPermClassOf[a] = 16 * k + s;
      if (s == 0) cornPermRep[k] = static_cast<uint16_t>(a);
    }
    ++k;
  }
  if (k != kCornPermClasses) throw TableError("cornPerm: wrong number of classes");
  ctx.progress.setPosition(20);
}

void loadOrCreateFlipUDsliceMove(TableContext& ctx) {
  // 4096 rows of 72 bytes between message checks.
  FileMapping stored;
  if (mapTableFile(ctx, "flipUDslice.move", kFlipSliceMoveBytes, stored, 4096 * 72)) {
    flipUDsliceSymMove.adopt(std::move(stored));
  } else {
    flipUDsliceSymMove.assign(size_t{kFlipSliceClasses} * 18, 0);
    TableFileWriter out(ctx, "flipUDslice.move");
    ctx.progress.showProgress(0, kFlipSliceClasses - 1, "Creating flipUDslice.move (4.4 MB)");
    CubiCube cube;
    for (int c = 0; c < kFlipSliceClasses; ++c) {
      if (c % 4096 == 0) {
        ctx.progress.setPosition(c);
        ctx.progress.processPendingMessages();
      }
      const uint32_t r = flipUDsliceRep[c];
      cube.setSlice(static_cast<uint16_t>(r / 2048));
      cube.setFlip(static_cast<uint16_t>(r % 2048));
      for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
          cube.move(f);
          if (k < 3) {
            const int32_t v = getFlipUDsliceSym(cube);
            if (v < 0) throw TableError("flipUDslice.move: a move left the known classes");
            flipUDsliceSymMove[size_t{18} * c + 3 * f + k] = static_cast<uint32_t>(v);
          }
        }
    }
    out.write(flipUDsliceSymMove.data(), kFlipSliceMoveBytes);
    out.commit();
    ctx.progress.showProgress(0, 100, "Loading...");
  }
  ctx.progress.setPosition(75);
}

void buildSliceSortedSymMove() {
  CubiCube cube;
  for (int c = 0; c < kSliceSortedClasses; ++c) {
    // 16 * c is class c with symmetry 0, which has to be the identity for the row to start at the
    // representative.
    setSliceSortedSym(cube, 16 * c);
    for (int f = 0; f < 6; ++f)
      for (int k = 0; k < 4; ++k) {
        cube.move(f);
        if (k < 3)
          sliceSortedSymMove[c][3 * f + k] = static_cast<uint32_t>(getSliceSortedSym(cube));
      }
  }
}

namespace {
// conj[v][s] = coordinate of s * X * s^-1, X made by set(v) on a fresh cube.
template <typename T, size_t N, typename Set, typename Conj, typename Get>
void fillConj(T (&table)[N][16], Set set, Conj conj, Get get) {
  for (size_t v = 0; v < N; ++v) {
    CubiCube x;
    set(x, static_cast<uint16_t>(v));
    for (int s = 0; s < kUdSymmetries; ++s) {
      // A new copy for each symmetry; conjugating x itself would pile one symmetry on top of the
      // previous ones.
      CubiCube y = x;
      conj(y, s);
      table[v][s] = static_cast<T>(get(y));
    }
  }
}
void conjC(CubiCube& c, int s) { conjugateCorners(c.corners, s, c.corners); }
// Permutation coordinates ignore orientations, so only the pieces need conjugating:
// (s * X * s^-1)[i] = s[X[s^-1[i]]].
void conjCornerPieces(CubiCube& c, int s) {
  // The copy is needed because the loop overwrites c.corners while later positions still read the
  // old pieces. Orientations in c stay as they were, so only permutation coordinates may be read
  // afterwards.
  const CornerCubes x = c.corners;
  const CornerCubes& inv = symCorner[symInv[s]];
  for (int i = 0; i < 8; ++i) c.corners[i].c = symCorner[s][x[inv[i].c].c].c;
}
void conjEdgePieces(CubiCube& c, int s) {
  const EdgeCubes x = c.edges;
  const EdgeCubes& inv = symEdge[symInv[s]];
  for (int i = 0; i < 12; ++i) c.edges[i].e = symEdge[s][x[inv[i].e].e].e;
}
void conjE(CubiCube& c, int s) { conjugateEdges(c.edges, s, c.edges); }
void conjZ(CubiCube& c, int s) { conjugateCenters(c.centers, s, c.centers); }
}  // namespace

// Runs on a second thread beside buildMoveTables, so it reports no progress and writes only these
// six tables.
void buildConjTables() {
  fillConj(
      twistConj, [](CubiCube& c, uint16_t v) { c.setTwist(v); }, conjC,
      [](const CubiCube& c) { return c.getTwist(); });
  fillConj(
      cornSliceConj, [](CubiCube& c, uint16_t v) { c.setCornSlice(v); }, conjC,
      [](const CubiCube& c) { return c.getCornSlice(); });
  fillConj(
      udEdgePermConj, [](CubiCube& c, uint16_t v) { c.setUdEdgePerm(v); }, conjEdgePieces,
      [](const CubiCube& c) { return c.getUdEdgePerm(); });
  fillConj(
      sliceSortedConj, [](CubiCube& c, uint16_t v) { c.setSliceSorted(v); }, conjE,
      [](const CubiCube& c) { return c.getSliceSorted(); });
  fillConj(
      cornPermConj, [](CubiCube& c, uint16_t v) { c.setCornPerm(v); }, conjCornerPieces,
      [](const CubiCube& c) { return c.getCornPerm(); });
  fillConj(
      centerParityConj, [](CubiCube& c, uint16_t v) { c.setCenterParity(v); }, conjZ,
      [](const CubiCube& c) { return c.getCenterParity(); });
}

}  // namespace qd
