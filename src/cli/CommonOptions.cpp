#include "cli/CommonOptions.h"

#include <thread>

#include "platform/DataDir.h"

namespace qd::cli {

OptionSpec dataDirOption() {
  return {"data-dir", 0, "DIR",
          "Directory of the table files and of cube.ini, which is only read (default: "
          "$QUADRELLE_DATA_DIR, else the program's folder, else ~/.cache/quadrelle and "
          "~/.config/quadrelle)"};
}

OptionSpec threadsOption() {
  return {"threads", 't', "N", "Number of worker threads (default: number of cores)"};
}

OptionSpec jsonOption() { return {"json", 0, "", "Print the results as JSON"}; }

std::filesystem::path dataDirFrom(const ParsedArgs& args) {
  auto dir = args.value("data-dir");
  return dir ? resolveDataDir(std::filesystem::path(*dir)) : resolveDataDir();
}

int threadsFrom(const ParsedArgs& args) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return args.intValue("threads", cores, 1, 1024);
}

}  // namespace qd::cli
