// Time to enumerate every cube of three pattern sets on one thread: one with a handful of
// cubes, one with thousands, and one under the "Continuous" rule. Usage: pattern_bench
// [--runs N] [--continuous PATTERN...] (best of N runs, default 3; with patterns, times that
// set instead, the patterns written as for `quadrelle patterns`).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "patterns/PatternEnumerator.h"
#include "patterns/PatternText.h"

namespace {

struct BenchSet {
  const char* name;
  std::vector<std::string> patterns;
  bool continuous;
};

const BenchSet kSets[] = {
    {"few: uniform, checkerboard, stripes", {"111111111", "121212121", "112112112"}, false},
    {"thousands: two six-type patterns", {"123456123", "123456321"}, false},
    {"continuous: six and three types, uniform", {"123456123", "123123123", "111111111"}, true},
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  BenchSet own{"given", {}, false};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--continuous") == 0) {
      own.continuous = true;
    } else if (argv[i][0] != '-') {
      own.patterns.push_back(argv[i]);
    } else {
      std::fprintf(stderr, "usage: pattern_bench [--runs N] [--continuous PATTERN...]\n");
      return 2;
    }
  }
  std::vector<BenchSet> sets(std::begin(kSets), std::end(kSets));
  if (!own.patterns.empty()) sets = {own};
  for (const BenchSet& set : sets) {
    qd::PatternSet patterns;
    try {
      patterns = qd::patternSetFromTexts(set.patterns, set.continuous);
    } catch (const qd::PatternTextError& e) {
      std::fprintf(stderr, "pattern_bench: %s\n", e.what());
      return 2;
    }
    double best = 1e30;
    uint64_t cubes = 0;
    for (int r = 0; r < runs; ++r) {
      qd::PatternEnumerator search(patterns);
      const auto start = std::chrono::steady_clock::now();
      search.run([](const qd::FaceletCube&) {}, [] { return false; });
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      cubes = search.cubesFound();
    }
    std::string list;
    for (const std::string& p : set.patterns) list += " " + p;
    std::printf("patterns %-48s%s%s: %8llu cubes in %8.3f s (best of %d)\n", set.name, list.c_str(),
                set.continuous ? " --continuous" : "", static_cast<unsigned long long>(cubes), best,
                runs);
    std::fflush(stdout);
  }
  return 0;
}
