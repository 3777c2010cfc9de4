// The program's one source of chance (random cubes, scrambles). Seeded once at start from the
// system's entropy; tests seed it with a fixed value to get the same cubes every run.
#pragma once

#include <cstdint>
#include <random>

namespace qd {

class RandomSource {
 public:
  RandomSource();  // seeded from std::random_device
  explicit RandomSource(uint64_t seed) : engine_(seed) {}

  void seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform in 0..n-1; n must be positive.
  uint64_t below(uint64_t n);

 private:
  std::mt19937_64 engine_;
};

}  // namespace qd
