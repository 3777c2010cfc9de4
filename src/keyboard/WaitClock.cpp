#include "keyboard/WaitClock.h"

#include <chrono>
#include <thread>

namespace qd {

int64_t SteadyWaitClock::tickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyWaitClock::sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace qd
