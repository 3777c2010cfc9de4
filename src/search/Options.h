// The options of the two-phase solver. The "Two-Phase-Algorithm" dialog and cube.ini set them;
// until then they keep these defaults. All but stopAt are read and written on the main thread
// only; stopAt is also read by running search threads, which pick up a change at their next
// solution.
#pragma once

#include <atomic>
#include <cstdint>

namespace qd {

// A found solution of at most this many moves ends a two-phase solve.
extern std::atomic<int> stopAt;
// "Use Triple Search": each pass searches the three orientations of the cube at once.
extern bool useTripleSearch;
// "Fast (six orientations)": each solve searches the cube in six orientations (three views,
// each also of the inverse cube) in one thread. Takes precedence over "Use Triple Search".
extern bool useFastSearch;
// Interval in milliseconds of the batch timer of the two-phase autorun.
extern int autoTime;
// "Free Threads immediately": search threads free themselves when they end, and every pass
// starts a fresh enumeration instead of continuing the previous one.
extern bool freeThreadsImmediately;

// How a two-phase solve searches: the cube as it is, the three orientations of triple search,
// or the fast six-orientation search.
enum class TwoPhaseMode : uint8_t { kClassic, kTriple, kFast };
// The mode the options choose now.
TwoPhaseMode currentTwoPhaseMode();

constexpr int kDefaultStopAt = 20;
constexpr bool kDefaultTripleSearch = false;
constexpr bool kDefaultFastSearch = false;
constexpr int kDefaultAutoTime = 10;

}  // namespace qd
