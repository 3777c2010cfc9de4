// Loads the standard tables from the files the ctest fixture built (QUADRELLE_DATA_DIR), once
// per test program.
#pragma once

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/ProgressSink.h"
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

}  // namespace qd::test
