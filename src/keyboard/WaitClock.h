// The clock that typing waits by: the tick count in milliseconds and a short sleep. The program
// uses the steady clock; tests advance a counter instead of waiting.
#pragma once

#include <cstdint>

namespace qd {

class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual int64_t tickMs() = 0;
  virtual void sleepMs(int ms) = 0;
};

class SteadyWaitClock final : public WaitClock {
 public:
  int64_t tickMs() override;
  void sleepMs(int ms) override;
};

}  // namespace qd
