// Loading the standard tables from existing files, each checked against its digest, and the
// part of that time the digests take (computed over the file contents already in memory).
// Usage: table_load_bench (the table folder from QUADRELLE_DATA_DIR).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchInput.h"
#include "tables/TableDigest.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  constexpr const char* kWho = "table_load_bench";
  constexpr int kRuns = 5;
  if (!qd::bench::loadBenchTables(kWho)) return 1;  // creates missing files; not timed
  const std::string dir = std::getenv("QUADRELLE_DATA_DIR");

  double load = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    if (!qd::bench::loadBenchTables(kWho)) return 1;
    load = std::min(load, millisecondsSince(start));
  }

  std::vector<std::vector<char>> files;
  size_t bytes = 0;
  for (const char* name :
       {"RawFlipSlice", "flipUDslice.move", "phase1PF.prun", "phase2P.prun", "fullCornerF.prun"}) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bytes += files.back().size();
    if (!qd::knownTableFile(name) || qd::tableDigest(files.back().data(), files.back().size()) !=
                                         qd::knownTableFile(name)->digest) {
      std::fprintf(stderr, "%s: %s does not have its digest\n", kWho, name);
      return 1;
    }
  }
  double digests = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    uint64_t mix = 0;
    for (const auto& f : files) mix ^= qd::tableDigest(f.data(), f.size());
    digests = std::min(digests, millisecondsSince(start));
    if (mix == 1) std::printf(" ");  // keeps the work from being optimised away
  }
  std::printf(
      "standard tables: load and verify %.1f ms (best of %d); the digests of the %.1f MB alone "
      "%.1f ms\n",
      load, kRuns, bytes / 1e6, digests);
  return 0;
}
