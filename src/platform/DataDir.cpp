/*
 * Chooses a directory for data or configuration from the command line, the environment, the
 * program's own folder or a per-user location, in that order. The public functions differ in the
 * XDG variable, the fallback folder and whether a missing directory is created; resolve does the
 * shared work. The first source that applies decides: when its directory has to be created and
 * cannot be, the call throws DataDirError rather than trying the next.
 */
#include "platform/DataDir.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace qd {

namespace {

std::optional<std::string> envValue(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset. The value is copied because a later change of the
  // environment may invalidate getenv's pointer.
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

// The directory made absolute; created when missing unless `create` is false.
fs::path ensureDirectory(const fs::path& dir, const char* origin, bool create = true) {
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) throw DataDirError(std::string(origin) + " " + dir.string() + ": " + ec.message());
  // Leaves before the disk checks, so the path returned here may be missing or may name a file.
  if (!create) return abs.lexically_normal();
  if (fs::exists(abs, ec)) {
    if (!fs::is_directory(abs, ec)) {
      throw DataDirError(std::string(origin) + " " + abs.string() + " is not a directory");
    }
    return abs.lexically_normal();
  }
  // create_directories also returns false without an error when the directory already exists, for
  // instance because another process just made it, so ec decides whether it failed.
  if (!fs::create_directories(abs, ec) && ec) {
    throw DataDirError("cannot create " + std::string(origin) + " " + abs.string() + ": " +
                       ec.message());
  }
  return abs.lexically_normal();
}

// Creating a file in a directory needs search permission as well as write permission.
bool writable(const fs::path& dir) { return !dir.empty() && access(dir.c_str(), W_OK | X_OK) == 0; }

// $xdgVar/quadrelle, or ~/fallback/quadrelle. The XDG rules ignore relative values.
fs::path xdgDir(const char* xdgVar, const char* fallback) {
  if (auto v = envValue(xdgVar); v && fs::path(*v).is_absolute()) {
    return fs::path(*v) / "quadrelle";
  }
  auto home = envValue("HOME");
  if (!home) {
    throw DataDirError(
        std::string("the program's folder is installed or not writable and neither ") + xdgVar +
        " nor HOME is set; name a directory with --data-dir or QUADRELLE_DATA_DIR");
  }
  return fs::path(*home) / fallback / "quadrelle";
}

fs::path resolve(const std::optional<fs::path>& cliDir, const fs::path& programDir,
                 const char* xdgVar, const char* fallback, bool create = true) {
  if (cliDir) {
    if (cliDir->empty()) throw DataDirError("--data-dir needs a directory name");
    return ensureDirectory(*cliDir, "data directory", create);
  }
  if (auto env = envValue("QUADRELLE_DATA_DIR")) {
    return ensureDirectory(*env, "data directory (QUADRELLE_DATA_DIR)", create);
  }
  // When the program's folder could not be found it is empty, fails writable and so falls through
  // to the per-user directory.
  if (!isInstalledProgram(programDir) && writable(programDir)) {
    return fs::absolute(programDir).lexically_normal();
  }
  return ensureDirectory(xdgDir(xdgVar, fallback), "directory", create);
}

}  // namespace

fs::path programDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

bool isInstalledProgram(const fs::path& programDir) {
  if (programDir.empty()) return false;
  // "/usr/bin/" has an empty filename, so its parent "/usr/bin" is taken to compare the last part
  // with "bin".
  const fs::path dir = programDir.filename().empty() ? programDir.parent_path() : programDir;
  std::error_code ec;
  return dir.filename() == "bin" && fs::is_directory(dir.parent_path() / "share" / "quadrelle", ec);
}

fs::path resolveDataDir(const std::optional<fs::path>& cliDir) {
  return resolveDataDir(cliDir, programDirectory());
}

fs::path resolveConfigDir(const std::optional<fs::path>& cliDir) {
  return resolveConfigDir(cliDir, programDirectory());
}

fs::path locateConfigDir(const std::optional<fs::path>& cliDir) {
  return locateConfigDir(cliDir, programDirectory());
}

fs::path resolveDataDir(const std::optional<fs::path>& cliDir, const fs::path& programDir) {
  return resolve(cliDir, programDir, "XDG_CACHE_HOME", ".cache");
}

fs::path resolveConfigDir(const std::optional<fs::path>& cliDir, const fs::path& programDir) {
  return resolve(cliDir, programDir, "XDG_CONFIG_HOME", ".config");
}

fs::path locateConfigDir(const std::optional<fs::path>& cliDir, const fs::path& programDir) {
  return resolve(cliDir, programDir, "XDG_CONFIG_HOME", ".config", false);
}

}  // namespace qd
