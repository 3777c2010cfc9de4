// Solves the cubes of a maneuver file (facelet lines) one after another with the two-phase
// solver, as the cube list would, and prints per mode (the fast six-orientation search, the
// search of one orientation with passes, triple search) and stop length the mean, median, p90,
// p99 and largest time per cube and the mean solution length. The process is bound to one core
// first, so triple search's three threads share it. Table loading is timed on its own. Every
// solution is checked on its cube (outside the timing).
//
// Usage: solve_bench FILE [MAX_CUBES] [MODES]; MODES picks among fast, classic, triple (comma
// separated, default all three). The tables come from $QUADRELLE_DATA_DIR.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchInput.h"
#include "cube/CubeCheck.h"
#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "list/ListEntry.h"
#include "platform/ProgressSink.h"
#include "search/TwoPhaseEngine.h"
#include "tables/StandardTables.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process and every thread it starts later run on the first core it may use.
void bindToOneCore() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    std::printf("bound to core %d\n", cpu);
    return;
  }
}

// The value below which the fraction q of the sorted values lie (nearest rank).
double quantile(const std::vector<double>& sorted, double q) {
  size_t rank = static_cast<size_t>(q * static_cast<double>(sorted.size()) + 0.999999);
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: solve_bench FILE [MAX_CUBES] [MODES]\n");
    return 2;
  }
  const size_t maxCubes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
  const std::string modes = argc > 3 ? argv[3] : "fast,classic,triple";
  bindToOneCore();
  std::vector<qd::ListEntry> cubes;
  if (!qd::bench::readBenchCubes("solve_bench", argv[1], maxCubes, cubes)) return 1;
  const auto loadStart = Clock::now();
  if (!qd::bench::loadBenchTables("solve_bench")) return 1;
  std::printf("Two-phase solve of %zu cubes from %s\n", cubes.size(), argv[1]);
  std::printf("table loading: %.0f ms\n", msSince(loadStart));
  std::printf("%-18s %9s %9s %9s %9s %9s %8s\n", "", "mean ms", "median", "p90", "p99", "max",
              "length");

  // One solver object for every cube, as a batch worker has.
  qd::TwoPhaseEngine solver;
  struct Config {
    const char* name;
    qd::SolveMode mode;
    int stopAt;
  };
  int failures = 0;
  for (const Config config :
       {Config{"fast", qd::SolveMode::kFast, 21}, Config{"fast", qd::SolveMode::kFast, 20},
        Config{"classic", qd::SolveMode::kClassic, 21},
        Config{"classic", qd::SolveMode::kClassic, 20},
        Config{"triple", qd::SolveMode::kTriple, 21},
        Config{"triple", qd::SolveMode::kTriple, 20}}) {
    if (modes.find(config.name) == std::string::npos) continue;
    qd::TwoPhaseRequest request;
    request.mode = config.mode;
    request.stopAt = config.stopAt;
    std::vector<double> ms;
    double lengthSum = 0;
    for (const qd::ListEntry& source : cubes) {
      const qd::TwoPhaseResult r = solver.solve(source, request);
      ms.push_back(r.milliseconds);
      lengthSum += r.length;
      if (r.length > config.stopAt || !qd::bench::solves(source, r.maneuver)) {
        std::fprintf(stderr, "solve_bench: wrong solution %s\n", r.maneuver.c_str());
        ++failures;
      }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    char label[40];
    std::snprintf(label, sizeof label, "%s, stopAt %d", config.name, config.stopAt);
    std::printf("%-18s %9.3f %9.3f %9.3f %9.2f %9.2f %8.2f\n", label, sum / n, median,
                quantile(sorted, 0.9), quantile(sorted, 0.99), sorted.back(), lengthSum / n);
    std::fflush(stdout);
  }
  return failures ? 1 : 0;
}
