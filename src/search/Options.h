// The options of the two-phase solver. The "Two-Phase-Algorithm" dialog and cube.ini set them;
// until then they keep these defaults. All but stopAt are read and written on the main thread
// only; stopAt is also read by running search threads, which pick up a change at their next
// solution.
#pragma once

#include <atomic>

namespace qd {

// A found solution of at most this many moves ends a two-phase solve.
extern std::atomic<int> stopAt;
// "Use Triple Search": each pass searches the three orientations of the cube at once.
extern bool useTripleSearch;
// Interval in milliseconds of the batch timer of the two-phase autorun.
extern int autoTime;
// "Free Threads immediately": search threads free themselves when they end, and every pass
// starts a fresh enumeration instead of continuing the previous one.
extern bool freeThreadsImmediately;

constexpr int kDefaultStopAt = 20;
constexpr bool kDefaultTripleSearch = false;
constexpr int kDefaultAutoTime = 10;

}  // namespace qd
