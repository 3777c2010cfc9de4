// Shared by the fuzz harnesses: the cube model's start-up tables, a scratch folder, and a
// check that stops the run with the input that broke it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "cube/CubeDefs.h"
#include "cube/Symmetries.h"

namespace qd::fuzz {

inline void buildCubeTables() {
  buildSymmetryTables();
  buildMoveCubes();
}

// A folder of this process for the files a harness reads and writes, in memory when the
// system has /dev/shm (every save syncs its file, which a disk makes slow).
inline const std::filesystem::path& scratchDir() {
  // Never destroyed, so the exit handler below can still use it.
  static const std::filesystem::path* dir = [] {
    namespace fs = std::filesystem;
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto* d = new fs::path(base / ("quadrelle-fuzz-" + std::to_string(::getpid())));
    fs::create_directories(*d);
    return d;
  }();
  // libFuzzer ends a bounded run through exit(), so the folder goes with it.
  static const bool removedAtExit = [] {
    return std::atexit([] {
             std::error_code ignored;
             std::filesystem::remove_all(*dir, ignored);
           }) == 0;
  }();
  (void)removedAtExit;
  return *dir;
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A broken promise of the code under test: reported, then the fuzzer saves the input.
[[noreturn]] inline void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace qd::fuzz
