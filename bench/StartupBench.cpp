// Start-up of the command line as a user meets it: `quadrelle solve "R U F"` run as a whole
// process again and again (the first run warms the page cache and is not counted), with its
// wall time and peak resident memory.
//
// Usage: startup_bench QUADRELLE [RUNS]; the tables come from $QUADRELLE_DATA_DIR.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Run {
  double ms;
  long rssKb;
  bool ok;
};

Run runOnce(const char* program) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The maneuver goes to /dev/null: only the process is measured, not the terminal.
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(program, program, "solve", "R U F", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {0, 0, false};
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {ms, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench QUADRELLE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  if (!runOnce(argv[1]).ok) {
    std::fprintf(stderr, "startup_bench: %s solve \"R U F\" failed\n", argv[1]);
    return 1;
  }
  std::vector<double> ms;
  long rss = 0;
  for (int i = 0; i < runs; ++i) {
    const Run r = runOnce(argv[1]);
    if (!r.ok) {
      std::fprintf(stderr, "startup_bench: run %d failed\n", i + 1);
      return 1;
    }
    ms.push_back(r.ms);
    rss = std::max(rss, r.rssKb);
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  std::printf("quadrelle solve \"R U F\", %d runs with warm page cache:\n", runs);
  std::printf("wall ms: mean %.1f, median %.1f, min %.1f, max %.1f; peak RSS %.1f MB\n", sum / runs,
              ms[ms.size() / 2], ms.front(), ms.back(), rss / 1024.0);
  return 0;
}
