// Time and cubes found by the symmetry search for three types of growing size, with the
// editor's default options ("1" and "2" colours, "Full Cube", "Exactly this Symmetry",
// isomorphic cubes left out): one search thread, the list work on the main loop as the page
// does it. Usage: symmetry_bench [--runs N] [--allow-isomorphic] [TYPE...] (best of N runs,
// default 3; TYPE as the editor names it, default "D4h" "C4" "C2 (a)").
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cube/CubeDefs.h"
#include "cube/Symmetries.h"
#include "list/CubeList.h"
#include "patterns/SySearch.h"
#include "patterns/SymmetryTypes.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"

int main(int argc, char** argv) {
  int runs = 3;
  bool allowIsomorphics = false;
  std::vector<std::string> types;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--allow-isomorphic") == 0) {
      allowIsomorphics = true;
    } else if (argv[i][0] != '-') {
      types.push_back(argv[i]);
    } else {
      std::fprintf(stderr, "usage: symmetry_bench [--runs N] [--allow-isomorphic] [TYPE...]\n");
      return 2;
    }
  }
  if (types.empty()) types = {"D4h", "C4", "C2 (a)"};
  qd::buildSymmetryTables();
  qd::buildMoveCubes();
  for (const std::string& name : types) {
    const std::optional<int> type = qd::typeByItemText(name);
    if (!type) {
      std::fprintf(stderr, "symmetry_bench: unknown type \"%s\"\n", name.c_str());
      return 2;
    }
    qd::SymSearchSettings settings;
    settings.h = qd::typeElements(*type);
    settings.normalizer = qd::normalizerOf(settings.h);
    settings.allowIsomorphics = allowIsomorphics;
    double best = 1e30;
    int cubes = 0;
    uint64_t matches = 0;
    for (int r = 0; r < runs; ++r) {
      qd::HeadlessMainLoop loop;
      qd::ScriptedUi ui;
      qd::CubeList list(ui, loop);
      qd::SySearch search(loop, list, settings, false, nullptr);
      const auto start = std::chrono::steady_clock::now();
      search.resume();
      loop.runUntil([&] { return search.finished(); }, std::chrono::hours(1));
      search.waitFor();
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      cubes = list.count();
      matches = search.enumerator().cubesFound();
    }
    std::printf(
        "symmetry %-12s%s: %7d cubes (%8llu reached the isomorphism test) in "
        "%8.3f s (best of %d)\n",
        name.c_str(), allowIsomorphics ? " --allow-isomorphic" : "", cubes,
        static_cast<unsigned long long>(matches), best, runs);
    std::fflush(stdout);
  }
  return 0;
}
