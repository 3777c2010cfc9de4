// `quadrelle export IN.txt -o OUT`: reads a maneuver file into a cube list exactly as "Load
// Maneuvers..." does and writes the list again, as a maneuver file or, for an OUT ending in
// .htm or .html, as the HTML page.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/OutputFile.h"
#include "mainwindow/CubeList.h"
#include "mainwindow/HtmlExport.h"
#include "mainwindow/ListFile.h"
#include "mainwindow/ManeuverFiles.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"

namespace qd::cli {

namespace {

bool isHtmlName(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".htm" || ext == ".html";
}

int runExport(CommandContext& ctx) {
  const std::filesystem::path in = ctx.args.operands()[0];
  const std::optional<std::string> outName = ctx.args.value("output");
  if (!outName || outName->empty()) throw UsageError("export needs an output file: -o OUT");
  const std::filesystem::path out = *outName;

  HeadlessMainLoop loop;
  ScriptedUi ui;  // the list starts empty, so loading asks nothing
  CubeList list(ui, loop);
  list.options.skipIsomorphicsWhenLoading = ctx.args.has("skip-isomorphic");
  list.options.isomorphyIncludesInversion = ctx.args.has("iso-inverse");

  int code = ExitOk;
  try {
    const LoadResult loaded = loadManeuverFile(list, in);
    if (loaded.outcome == LoadOutcome::LineTooLong) {
      ctx.err << "quadrelle export: " << in.string() << ": line " << loaded.lines + 1
              << " is longer than " << kMaxManeuverLineLength
              << " characters; loading stopped there\n";
      code = ExitFailure;
    }
  } catch (const FileError& e) {
    // A read error after some lines still leaves those cubes to write.
    ctx.err << "quadrelle export: " << e.what() << '\n';
    if (list.empty()) return ExitFailure;
    code = ExitFailure;
  }

  try {
    if (isStdoutName(out))
      writeToStdout(ctx, maneuverFileText(list));
    else if (isHtmlName(out))
      exportHtmlFile(list, out);
    else
      saveManeuverFile(list, out);
  } catch (const FileError& e) {
    ctx.err << "quadrelle export: " << e.what() << '\n';
    return ExitFailure;
  }
  ctx.err << "quadrelle export: " << list.count() << (list.count() == 1 ? " cube" : " cubes")
          << " written to " << outputName(out) << '\n';
  return code;
}

}  // namespace

Command exportCommand() {
  Command c;
  c.name = "export";
  c.summary = "Read a maneuver file and write it again, as maneuvers or as an HTML page";
  c.operands = "IN.txt";
  c.minOperands = c.maxOperands = 1;
  c.options = {
      {"output", 'o', "OUT",
       "File to write ('-': standard output); a name ending in .htm or .html gets the HTML page"},
      {"skip-isomorphic", 0, "", "Skip a cube isomorphic to one read before"},
      {"iso-inverse", 0, "", "A cube also counts as isomorphic when its inverse is"},
  };
  c.run = runExport;
  return c;
}

}  // namespace qd::cli
