#include "cli/CommonOptions.h"

#include <thread>

#include "platform/DataDir.h"
#include "settings/Options.h"

namespace qd::cli {

OptionSpec dataDirOption() {
  return {"data-dir", 0, "DIR",
          "Directory of the table files and of cube.ini, which is only read (default: "
          "$QUADRELLE_DATA_DIR, else the program's folder unless installed, else "
          "~/.cache/quadrelle and "
          "~/.config/quadrelle)"};
}

OptionSpec threadsOption() {
  return {"threads", 't', "N", "Number of worker threads (default: number of cores)"};
}

OptionSpec jsonOption() { return {"json", 0, "", "Print the results as JSON"}; }

OptionSpec hugeOption() {
  return {"huge", 0, "",
          "Prune the optimal search with the huge table \"bigPF.prun\" (673 MB; made once by "
          "`quadrelle tables --huge`)"};
}

OptionSpec classicOption() {
  return {"classic", 0, "",
          "Search the cube in its own orientation only, one orientation per pass (the default "
          "is the fast search of six orientations: three views, each also of the inverse cube)"};
}

OptionSpec tripleOption() {
  return {"triple", 0, "", "Search the three orientations of each cube at once (triple search)"};
}

void setSearchModeFrom(const ParsedArgs& args, Options& options) {
  const bool classic = args.has("classic"), triple = args.has("triple");
  if (classic && triple) throw UsageError("--classic and --triple exclude each other");
  options.useFastSearch = !classic && !triple;
  options.useTripleSearch = triple;
}

std::filesystem::path dataDirFrom(const ParsedArgs& args) {
  auto dir = args.value("data-dir");
  return dir ? resolveDataDir(std::filesystem::path(*dir)) : resolveDataDir();
}

int threadsFrom(const ParsedArgs& args) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return args.intValue("threads", cores, 1, 1024);
}

OptionSpec optimalThreadsOption(std::string_view longName, char shortName) {
  return {std::string(longName), shortName, "N",
          "Threads that share each optimal search, 1 to " + std::to_string(kMaxOptimalThreads) +
              " (default: \"Threads per optimal search\" of the data folder's cube.ini; when "
              "automatic, every core for a search alone, one each for several at once)"};
}

int optimalThreadsFrom(const ParsedArgs& args, std::string_view longName, const Options& options,
                       bool several) {
  return args.intValue(longName, options.optimalThreadsFor(several), 1, kMaxOptimalThreads);
}

SolveMode solveModeOf(TwoPhaseMode mode) {
  switch (mode) {
    case TwoPhaseMode::kFast:
      return SolveMode::kFast;
    case TwoPhaseMode::kTriple:
      return SolveMode::kTriple;
    case TwoPhaseMode::kClassic:
      break;
  }
  return SolveMode::kClassic;
}

}  // namespace qd::cli
