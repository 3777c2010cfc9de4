#include "cli/IniOptions.h"

#include <filesystem>
#include <optional>

#include "platform/DataDir.h"
#include "settings/CubeIni.h"
#include "settings/IniFile.h"

namespace qd::cli {

Options optionsFrom(CommandContext& ctx, std::string_view who) {
  std::filesystem::path dir;
  try {
    const std::optional<std::string> given = ctx.args.value("data-dir");
    dir = locateConfigDir(given ? std::optional<std::filesystem::path>(*given) : std::nullopt);
  } catch (const DataDirError& e) {
    ctx.err << who << ": " << e.what() << "; the default options are used\n";
    return Options{};
  }
  const IniFile ini(dir / kCubeIniName);
  if (!ini.readProblem().empty()) {
    ctx.err << who << ": " << ini.readProblem() << "; the default options are used\n";
    return Options{};
  }
  return readOptions(ini);
}

}  // namespace qd::cli
