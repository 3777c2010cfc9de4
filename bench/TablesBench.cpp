// Creating every standard table from an empty folder, then loading them again, with the peak
// memory of the process. Usage: tables_bench [FOLDER] (default: a fresh temporary folder,
// removed afterwards).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "tables/StandardTables.h"

namespace fs = std::filesystem;

static double timeLoad(const fs::path& dir) {
  qd::NullProgress progress;
  qd::TableContext ctx{dir, progress};
  const auto start = std::chrono::steady_clock::now();
  qd::loadStandardTables(ctx);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int main(int argc, char** argv) {
  const bool own = argc < 2;
  const fs::path dir =
      own ? fs::temp_directory_path() / ("qd-tables-bench-" + std::to_string(getpid()))
          : fs::path(argv[1]);
  fs::remove_all(dir);
  try {
    const double create = timeLoad(dir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double load = 1e9;
    for (int i = 0; i < 3; ++i) load = std::min(load, timeLoad(dir));
    std::printf("tables: create %.2f s (peak RSS %.0f MB), load %.3f s (best of 3)\n", create,
                usage.ru_maxrss / 1024.0, load);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tables_bench: %s\n", e.what());
    if (own) fs::remove_all(dir);
    return 1;
  }
  if (own) fs::remove_all(dir);
  return 0;
}
