// The time limit of a solve: one thread, started with the first limit and kept, that raises a
// solve's halt flag when its limit passes. A solver with a limit per solve so starts no thread
// per solve, and a solver without limits starts none at all. A process forked after the thread
// started gets a thread of its own with its first limit.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace qd {

class SolveDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  SolveDeadline();
  ~SolveDeadline();
  SolveDeadline(const SolveDeadline&) = delete;
  SolveDeadline& operator=(const SolveDeadline&) = delete;

  // From now until disarm(): `halt` becomes true at `at`.
  void arm(Clock::time_point at, std::atomic<bool>& halt);
  // Ends the watch; true when the limit had passed and raised the flag.
  bool disarm();

 private:
  struct Watcher;
  // This process's watcher (a forked child leaves its parent's alone).
  Watcher& watcher();

  std::unique_ptr<Watcher> watcher_;
};

}  // namespace qd
