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
#include "tables/CoordCube.h"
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

// A table zero-filled in memory, as a zero-filled file would give it, until the scope ends.
// With phase2P so, the two-phase search returns maneuvers that do not solve their cubes; with
// phase1PF so, the optimal search takes a cube with only flipped edges for solved.
class ZeroFilledTable {
 public:
  explicit ZeroFilledTable(TableData<uint8_t>& table)
      : table_(table), saved_(table.begin(), table.end()) {
    // Memory of its own: a mapped table is read-only.
    table.assign(saved_.size(), 0);
  }
  ~ZeroFilledTable() { table_ = std::move(saved_); }
  ZeroFilledTable(const ZeroFilledTable&) = delete;
  ZeroFilledTable& operator=(const ZeroFilledTable&) = delete;

 private:
  TableData<uint8_t>& table_;
  std::vector<uint8_t> saved_;
};

}  // namespace qd::test
