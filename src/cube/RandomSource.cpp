#include "cube/RandomSource.h"

#include <stdexcept>

namespace qd {

RandomSource::RandomSource() {
  std::random_device device;
  // random_device gives 32 bits a call; use two so the whole 64-bit state space is reachable.
  const uint64_t high = device();
  engine_.seed(high << 32 | device());
}

uint64_t RandomSource::below(uint64_t n) {
  if (n == 0) throw std::invalid_argument("RandomSource::below: the range must not be empty");
  return std::uniform_int_distribution<uint64_t>(0, n - 1)(engine_);
}

}  // namespace qd
