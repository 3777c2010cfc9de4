#include "tables/CosetTables.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "tables/PruneGenerator.h"
#include "tables/TableFile.h"

namespace qd {

TableData<uint32_t> cosetTwistPrun;
TableData<uint32_t> cosetFlipPrun;

namespace {

constexpr int kAllMoves[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// Neither space is reduced by symmetry: one class, fixed by nothing but the identity.
template <int Orientations, int OrientationCount>
struct CosetSpace {
  static constexpr uint32_t N = uint32_t{kCornSlices} * kSlices * OrientationCount;
  static constexpr int T = 9;
  static constexpr int kClasses = 1;
  static int classOf(uint32_t) { return 0; }
  static uint32_t neighbour(uint32_t i, int m, int& newClass) {
    newClass = 0;
    // Undoes the mixed-radix index. With 2187 twists, i = 1,082,570 gives o = 5 and rest = 495, so
    // slice is 0 and cornSlice is 1.
    const uint32_t o = i % OrientationCount, rest = i / OrientationCount;
    const uint32_t slice = rest % kSlices, cornSlice = rest / kSlices;
    const uint32_t o2 = Orientations == 0 ? twistMove[o][m] : flipMove[o][m];
    return (uint32_t{cornSliceMove[cornSlice][m]} * kSlices +
            static_cast<uint32_t>(sliceMove[slice][m])) *
               OrientationCount +
           o2;
  }
  static uint32_t equivalent(uint32_t i, int) { return i; }
  static bool repFixedBy(int, int) { return false; }
};
using TwistSpace = CosetSpace<0, kTwists>;
using FlipSpace = CosetSpace<1, kFlips>;

std::mutex buildMutex;
std::atomic<bool> ready{false};

template <typename Space>
int walkDown(uint32_t start, int (*value)(uint32_t), const char* file) {
  uint32_t state = start;
  int count = 0;
  while (state != 0) {
    const int w = value(state);
    const int lower = (w + 2) % 3;
    bool moved = false;
    for (int m = 0; m < 18 && !moved; ++m) {
      int cls;
      const uint32_t n = Space::neighbour(state, m, cls);
      if (value(n) == lower) {
        state = n;
        moved = true;
      }
    }
    // A table without a shorter neighbour is damaged; no search may trust it. The files are
    // checked when they are loaded, so this is a table damaged in memory: the next run loads
    // it again.
    if (!moved || ++count > 30)
      throw TableError(std::string("the coset pruning tables are inconsistent: \"") + file +
                       "\" leads nowhere; if this happens again, delete it to rebuild it");
  }
  return count;
}

// The 2-bit form as it is, little-endian words, N / 16 + 1 of them.
template <typename Space>
void loadOrCreate(TableContext& ctx, const char* name, TableData<uint32_t>& table) {
  // The extra word takes the entries of a partly filled one. When N divides by 16, as in the flip
  // space, it holds no entry but still belongs to the file size.
  const size_t words = Space::N / 16 + 1;
  std::vector<uint32_t> data(words);
  if (readTableFile(ctx, name, data.data(), words * 4)) {
    table = std::move(data);
    return;
  }
  TableFileWriter file(ctx, name);
  TwoBitTable gen(Space::N);
  generate<Space>(ctx, gen, kAllMoves, 18, 14, std::string("Creating ") + name);
  file.write(gen.words().data(), words * 4);
  file.commit();
  table = std::move(gen.words());
}

}  // namespace

void ensureCosetTables(TableContext& ctx) {
  std::lock_guard lock(buildMutex);
  if (ready.load()) return;
  if (!standardTablesReady()) throw TableError("the coset tables need the standard tables");
  // Index 0 must be the subgroup itself: every coordinate of the solved cube is 0.
  const CubiCube solved;
  if (solved.getSlice() != 0 || solved.getCornSlice() != 0 || solved.getTwist() != 0 ||
      solved.getFlip() != 0)
    throw TableError("the coset tables expect the coordinates of the solved cube to be 0");
  TableFolderLock folderLock(ctx);
  loadOrCreate<TwistSpace>(ctx, kCosetTwistFile, cosetTwistPrun);
  loadOrCreate<FlipSpace>(ctx, kCosetFlipFile, cosetFlipPrun);
  // Set last, so that cosetTablesReady, which takes no lock, reports true only once both tables
  // are in place. If either load throws, the flag stays false and the next call starts over.
  ready = true;
}

bool cosetTablesReady() { return ready.load(); }

int cosetTwistDistance(int cornSlice, int slice, int twist) {
  return walkDown<TwistSpace>(cosetTwistIndex(cornSlice, slice, twist), cosetTwistValue,
                              kCosetTwistFile);
}

int cosetFlipDistance(int cornSlice, int slice, int flip) {
  return walkDown<FlipSpace>(cosetFlipIndex(cornSlice, slice, flip), cosetFlipValue,
                             kCosetFlipFile);
}

}  // namespace qd
