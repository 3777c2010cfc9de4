/*
 * Converts the piece arrangement to and from small integers, and applies turns, symmetries and
 * inversion to it. Permutations are ranked by counting inversions, the places of four chosen
 * pieces by combinations, and orientations as digits in base 3, 2 or 4. Each setter changes only
 * the part its number describes, so several can be combined on one cube. The sums and parities at
 * the end are the tests by which a caller can tell whether corners and edges fit together.
 */
#include "cube/CubiCube.h"

#include "cube/MathFuncs.h"

namespace qd {

namespace {

// Lehmer rank of n values: sum over b of (number of earlier values greater than value b) * b!.
template <typename Get>
uint32_t lehmerRank(int n, Get value) {
  // Multiplying by b on each pass builds the factorials step by step. For the values 3, 0, 1, 2
  // each count is 1, so r runs 3, 8, 9, which equals 1*6 + 1*2 + 1*1.
  uint32_t r = 0;
  for (int b = n - 1; b >= 1; --b) {
    int c = 0;
    for (int i = 0; i < b; ++i)
      if (value(i) > value(b)) ++c;
    r = (r + c) * b;
  }
  return r;
}

// The inverse of lehmerRank: out[b] receives, for b = n-1 down to 0, the unplaced value among
// values[0..n-1] (ascending) that has exactly digit(b) unplaced values above it.
void lehmerUnrank(uint32_t v, int n, const uint8_t* values, uint8_t* out) {
  // Splits v into digits with digit[j] in 0..j; v = 9 with n = 4 gives 0, 1, 1, 1.
  int digit[12];
  for (int j = 0; j < n; ++j) {
    digit[j] = static_cast<int>(v % (j + 1));
    v /= (j + 1);
  }
  bool used[12] = {};
  // Filled from the back, because a digit counts larger values at earlier positions, and those are
  // exactly the ones still unplaced. The digits 0, 1, 1, 1 give back 3, 0, 1, 2.
  for (int b = n - 1; b >= 0; --b) {
    int greater = 0;
    for (int k = n - 1; k >= 0; --k) {
      if (used[k]) continue;
      if (greater == digit[b]) {
        used[k] = true;
        out[b] = values[k];
        break;
      }
      ++greater;
    }
  }
}

// Combination rank of the positions j (n positions) for which marked(j) holds, with 4 marks.
template <typename Marked>
uint16_t combinationRank(int n, Marked marked) {
  // k + 1 marks are still to be found. An unmarked position j adds the number of ways to put the
  // other k marks below j next to one at j, so marks on the four highest positions rank 0.
  int k = 3;
  int r = 0;
  for (int j = n - 1; j >= 0 && k >= 0; --j) {
    if (marked(j))
      --k;
    else
      r += binomial(j, k);
  }
  return static_cast<uint16_t>(r);
}

// Marks the four positions of combination v among n positions, in ascending order.
void combinationUnrank(int v, int n, int* marked /* 4 */) {
  int k = 3;
  for (int j = n - 1; j >= 0 && k >= 0; --j) {
    const int c = binomial(j, k);
    // A remainder below c means that j is marked, since an unmarked j would have added c to the
    // rank.
    if (v < c)
      marked[k--] = j;
    else
      v -= c;
  }
}

}  // namespace

CubiCube::CubiCube()
    : corners(identityCorners()), edges(identityEdges()), centers(identityCenters()) {}

// Starts from the solved cube, and the setters write separate fields, so their order does not
// matter. The parities of cornPerm and edgePerm are not compared; the caller has to choose a
// matching pair.
CubiCube::CubiCube(uint16_t cornPerm, uint16_t twist, uint32_t edgePerm, uint16_t flip,
                   uint16_t centerTwist)
    : CubiCube() {
  setCornPerm(cornPerm);
  setTwist(twist);
  setEdgePerm(edgePerm);
  setFlip(flip);
  setCenterTwist(centerTwist);
}

// Uses the constant quarter turns, so it works without buildMoveCubes.
void CubiCube::move(int face) {
  cornerMultiply(corners, basicMoveCorner[face], corners);
  edgeMultiply(edges, basicMoveEdge[face], edges);
  centerMultiply(centers, basicMoveCenter[face], centers);
}

// With S_LR2 the corner orientations change between 0..2 and 3..5, so getTwist gives a proper
// coordinate only after an even number of mirrorings.
void CubiCube::applySymGenerator(int g) {
  cornerMultiply(corners, symGenCorner[g], corners);
  edgeMultiply(edges, symGenEdge[g], edges);
  centerMultiply(centers, symGenCenter[g], centers);
}

void CubiCube::invert() {
  cornerInverse(corners, corners);
  edgeInverse(edges, edges);
  centerInverse(centers, centers);
}

// Range 0..2186, first corner most significant. The eighth twist is left out because it follows
// from the others. After an R turn from solved the twists 2, 0, 0, 1, 1, 0, 0 give 2*729 + 27 + 9
// = 1494.
uint16_t CubiCube::getTwist() const {
  int r = 0;
  for (int i = 0; i < 7; ++i) r = 3 * r + corners[i].o;
  return static_cast<uint16_t>(r);
}

void CubiCube::setTwist(uint16_t v) {
  int sum = 0;
  for (int i = 6; i >= 0; --i) {
    corners[i].o = static_cast<uint8_t>(v % 3);
    sum += v % 3;
    v /= 3;
  }
  // Brings the total twist to a multiple of 3: for 1494 the sum is 4, so the last corner gets 2.
  // The outer remainder turns a 3 into 0.
  corners[7].o = static_cast<uint8_t>((3 - sum % 3) % 3);
}

// Range 0..2047 from eleven edges; an F turn from solved flips positions 1, 5, 8 and 9 and gives
// 512 + 32 + 4 + 2 = 550.
uint16_t CubiCube::getFlip() const {
  int r = 0;
  for (int i = 0; i < 11; ++i) r = 2 * r + edges[i].o;
  return static_cast<uint16_t>(r);
}

void CubiCube::setFlip(uint16_t v) {
  int sum = 0;
  for (int i = 10; i >= 0; --i) {
    edges[i].o = static_cast<uint8_t>(v % 2);
    sum += v % 2;
    v /= 2;
  }
  // The last edge makes the number of flips even.
  edges[11].o = static_cast<uint8_t>(sum % 2);
}

uint16_t CubiCube::getSlice() const {
  return combinationRank(12, [this](int j) { return edges[j].e >= FR; });
}

// Places FR, FL, BL, BR in this order on the chosen positions. Swapping keeps every edge present
// once, and the flips stay with their positions. All four slice edges must be on the cube, or the
// search for s finds no end.
void CubiCube::setSlice(uint16_t v) {
  int marked[4];
  combinationUnrank(v, 12, marked);
  for (int k = 0; k < 4; ++k) {
    const int j = marked[k];
    const uint8_t s = static_cast<uint8_t>(FR + k);
    int p = 0;
    while (edges[p].e != s) ++p;
    edges[p].e = edges[j].e;
    edges[j].e = s;
  }
}

// Range 0..11879. Values below 24 mean that the slice edges occupy positions 8..11 in some order.
uint16_t CubiCube::getSliceSorted() const {
  uint8_t order[4];
  int n = 0;
  for (int j = 0; j < 12 && n < 4; ++j)
    if (edges[j].e >= FR && edges[j].e != NoEdge) order[n++] = edges[j].e;
  const uint32_t rank = lehmerRank(4, [&order](int i) { return order[i]; });
  return static_cast<uint16_t>(24 * getSlice() + rank);
}

// Positions first, then the order on them. For v = 25 the combination 1 selects positions 7, 9,
// 10, 11 and the rank 1 fills them with FL, FR, BL, BR.
void CubiCube::setSliceSorted(uint16_t v) {
  setSlice(v / 24);
  static const uint8_t sliceEdges[4] = {FR, FL, BL, BR};
  uint8_t order[4];
  lehmerUnrank(v % 24, 4, sliceEdges, order);
  int b = 0;
  for (int j = 0; j < 12; ++j)
    if (edges[j].e >= FR) edges[j].e = order[b++];
}

uint16_t CubiCube::getCornPerm() const {
  return static_cast<uint16_t>(lehmerRank(8, [this](int i) { return corners[i].c; }));
}

void CubiCube::setCornPerm(uint16_t v) {
  static const uint8_t values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  uint8_t out[8];
  lehmerUnrank(v, 8, values, out);
  for (int i = 0; i < 8; ++i) corners[i].c = out[i];
}

// Meaningful only while positions 0..7 hold the edges UR..DB, because the rank sees nothing but
// their relative order.
uint16_t CubiCube::getUdEdgePerm() const {
  return static_cast<uint16_t>(lehmerRank(8, [this](int i) { return edges[i].e; }));
}

void CubiCube::setUdEdgePerm(uint16_t v) {
  static const uint8_t values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  uint8_t out[8];
  lehmerUnrank(v, 8, values, out);
  for (int i = 0; i < 8; ++i) edges[i].e = out[i];
  // The slice edges go home, so that no edge appears twice.
  for (int i = 8; i < 12; ++i) edges[i].e = static_cast<uint8_t>(i);
}

// Takes 32 bits because 12! - 1 = 479001599 exceeds 16.
void CubiCube::setEdgePerm(uint32_t v) {
  static const uint8_t values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  uint8_t out[12];
  lehmerUnrank(v, 12, values, out);
  for (int i = 0; i < 12; ++i) edges[i].e = out[i];
}

uint16_t CubiCube::getCornSlice() const {
  return combinationRank(8, [this](int j) { return corners[j].c >= DFR; });
}

// Works like setSlice, with DFR..DRB as the four pieces; the twists stay with their positions.
void CubiCube::setCornSlice(uint16_t v) {
  int marked[4];
  combinationUnrank(v, 8, marked);
  for (int k = 0; k < 4; ++k) {
    const int j = marked[k];
    const uint8_t s = static_cast<uint8_t>(DFR + k);
    int p = 0;
    while (corners[p].c != s) ++p;
    corners[p].c = corners[j].c;
    corners[j].c = s;
  }
}

// Base 4 with U most significant, for twists 0..3; a single R turn from solved gives 256.
uint16_t CubiCube::getCenterTwist() const {
  int r = 0;
  for (int i = 0; i < 6; ++i) r = 4 * r + centers[i].o;
  return static_cast<uint16_t>(r);
}

void CubiCube::setCenterTwist(uint16_t v) {
  for (int i = 5; i >= 0; --i) {
    centers[i].o = static_cast<uint8_t>(v % 4);
    v /= 4;
  }
}

uint16_t CubiCube::getCenterParity() const {
  return static_cast<uint16_t>((centers[R].o % 2) + 2 * (centers[F].o % 2) +
                               4 * (centers[L].o % 2) + 8 * (centers[B].o % 2));
}

// Stores only 0 or 1, so a twist of 3 read by getCenterParity comes back as 1. U and D stay
// untouched.
void CubiCube::setCenterParity(uint16_t v) {
  centers[R].o = v & 1;
  centers[F].o = (v >> 1) & 1;
  centers[L].o = (v >> 2) & 1;
  centers[B].o = (v >> 3) & 1;
}

int CubiCube::twistSum() const {
  int s = 0;
  for (const CornerCubie& c : corners) {
    // With an unknown twist the total cannot be judged, so 0 reports no error; flipSum does the
    // same.
    if (c.o == kUndefinedOri) return 0;
    s += c.o;
  }
  return s % 3;
}

int CubiCube::flipSum() const {
  int s = 0;
  for (const EdgeCubie& e : edges) {
    if (e.o == kUndefinedOri) return 0;
    s += e.o;
  }
  return s % 2;
}

// The number of inversions has the same parity as the number of swaps needed to sort the pieces.
template <typename Get>
static bool evenInversions(int from, int to, Get value) {
  int inversions = 0;
  for (int i = from; i < to; ++i)
    for (int j = i + 1; j < to; ++j)
      if (value(i) > value(j)) ++inversions;
  return inversions % 2 == 0;
}

// Each quarter turn cycles four corners and four edges, so this and edgeParityEven change together
// and must agree on a solvable cube.
bool CubiCube::cornerParityEven() const {
  return evenInversions(0, 8, [this](int i) { return corners[i].c; });
}

bool CubiCube::edgeParityEven() const {
  return evenInversions(0, 12, [this](int i) { return edges[i].e; });
}

bool CubiCube::sliceParityEven() const {
  return evenInversions(8, 12, [this](int i) { return edges[i].e; });
}

// Opposite twists cancel: 3 on R and 1 on L sum to 4 and pass.
bool CubiCube::centerRFLBTwistZero() const {
  return (centers[R].o + centers[F].o + centers[L].o + centers[B].o) % 4 == 0;
}

// A quarter turn changes this parity even when a twist wraps from 3 to 0, so from solved it tells
// whether the number of quarter turns was even.
bool CubiCube::centerTwistSumEven() const {
  int s = 0;
  for (const CenterCubie& c : centers) s += c.o;
  return s % 2 == 0;
}

}  // namespace qd
