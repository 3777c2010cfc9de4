// Loads the standard tables from the files the ctest fixture built (QUADRELLE_DATA_DIR), once
// per test program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/ProgressSink.h"
#include "tables/CordCube.h"
#include "tables/StandardTables.h"

namespace qd::test {

inline std::filesystem::path testDataDir() {
  const char* dir = std::getenv("QUADRELLE_DATA_DIR");
  if (!dir || !*dir) throw std::runtime_error("QUADRELLE_DATA_DIR is not set");
  return dir;
}

inline void ensureStandardTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    NullProgress progress;
    TableContext ctx{testDataDir(), progress};
    loadStandardTables(ctx);
  });
}

// The phase-2 pruning table zero-filled in memory, as a zero-filled file would give it, until
// the scope ends: the searches then return maneuvers that do not solve their cubes.
class DamagedPhase2Table {
 public:
  DamagedPhase2Table() : saved_(phase2P) { std::fill(phase2P.begin(), phase2P.end(), 0); }
  ~DamagedPhase2Table() { phase2P = saved_; }
  DamagedPhase2Table(const DamagedPhase2Table&) = delete;
  DamagedPhase2Table& operator=(const DamagedPhase2Table&) = delete;

 private:
  std::vector<uint8_t> saved_;
};

}  // namespace qd::test
