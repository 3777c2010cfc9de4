// Solves the cubes of a maneuver file (facelet lines) one after another with the two-phase
// solver, as the cube list would, and prints the time per cube and the mean solution length
// for stopAt 21 and 20, with one search thread and with triple search. Table loading is timed
// on its own. Every solution is checked on its cube (outside the timing).
//
// Usage: solve_bench FILE [MAX_CUBES]; the tables come from $QUADRELLE_DATA_DIR.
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
#include "platform/HeadlessMainLoop.h"
#include "platform/ProgressSink.h"
#include "search/TwoPhaseSolver.h"
#include "settings/Options.h"
#include "tables/StandardTables.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: solve_bench FILE [MAX_CUBES]\n");
    return 2;
  }
  const size_t maxCubes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
  std::vector<qd::ListEntry> cubes;
  if (!qd::bench::readBenchCubes("solve_bench", argv[1], maxCubes, cubes)) return 1;
  const auto loadStart = Clock::now();
  if (!qd::bench::loadBenchTables("solve_bench")) return 1;
  std::printf("Two-phase solve of %zu cubes from %s\n", cubes.size(), argv[1]);
  std::printf("table loading: %.0f ms\n", msSince(loadStart));
  std::printf("%-22s %10s %10s %10s %12s\n", "", "mean ms", "median ms", "max ms", "mean length");

  qd::HeadlessMainLoop loop;
  qd::Options options;
  qd::TwoPhaseSolver solver(loop, options);
  struct Config {
    int stopAt;
    bool triple;
  };
  int failures = 0;
  for (const Config config :
       {Config{21, false}, Config{20, false}, Config{21, true}, Config{20, true}}) {
    options.stopAt = config.stopAt;
    options.useTripleSearch = config.triple;
    std::vector<double> ms;
    double lengthSum = 0;
    for (const qd::ListEntry& source : cubes) {
      qd::ListEntry entry;
      entry.facelets = source.facelets;
      const qd::TwoPhaseOutcome r = solver.solve(entry);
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
    std::snprintf(label, sizeof label, "stopAt %d, %s", config.stopAt,
                  config.triple ? "triple" : "1 thread");
    std::printf("%-22s %10.3f %10.3f %10.2f %12.2f\n", label, sum / n, median, sorted.back(),
                lengthSum / n);
    std::fflush(stdout);
  }
  return failures ? 1 : 0;
}
