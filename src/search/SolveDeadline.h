// The time limit of a solve: one thread, started with the first limit and kept, that raises a
// solve's halt flag when its limit passes. A solver with a limit per solve so starts no thread
// per solve, and a solver without limits starts none at all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qd {

class SolveDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  SolveDeadline() = default;
  ~SolveDeadline();
  SolveDeadline(const SolveDeadline&) = delete;
  SolveDeadline& operator=(const SolveDeadline&) = delete;

  // From now until disarm(): `halt` becomes true at `at`.
  void arm(Clock::time_point at, std::atomic<bool>& halt);
  // Ends the watch; true when the limit had passed and raised the flag.
  bool disarm();

 private:
  void watch();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
  bool armed_ = false;
  bool fired_ = false;
  bool quit_ = false;
  Clock::time_point at_{};
  std::atomic<bool>* halt_ = nullptr;
};

}  // namespace qd
