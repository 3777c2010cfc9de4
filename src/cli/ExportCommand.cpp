// `quadrelle export IN.txt -o OUT`: reads a maneuver file into a cube list exactly as "Load
// Maneuvers..." does and writes the list again, as a maneuver file or, for an OUT ending in
// .htm or .html, as the HTML page; with --pictures as the web page with pictures.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/IniOptions.h"
#include "cli/LoadReport.h"
#include "cli/OutputFile.h"
#include "list/CubeList.h"
#include "list/HtmlExport.h"
#include "list/ManeuverFiles.h"
#include "list/PicturePage.h"
#include "platform/AtomicFile.h"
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

  // Nothing is written unless the whole file was read: with OUT the same file as IN, a
  // half-read list would replace the cubes it could not read.
  try {
    const LoadResult loaded = loadManeuverFile(list, in);
    if (loaded.outcome == LoadOutcome::LineTooLong) {
      ctx.err << "quadrelle export: " << in.string() << ": " << lineTooLongText(loaded.badLine)
              << " Nothing was written.\n";
      return ExitFailure;
    }
    reportNoCubeLines(ctx, "quadrelle export", in, loaded);
  } catch (const FileError& e) {
    ctx.err << "quadrelle export: " << e.what() << "; nothing was written\n";
    return ExitFailure;
  }

  const bool pictures = ctx.args.has("pictures");
  // Pages show the cubes in the window's colours: the scheme of the data folder's cube.ini, or
  // its defaults.
  const Options options =
      pictures || isHtmlName(out) ? optionsFrom(ctx, "quadrelle export") : Options{};

  try {
    if (pictures && isStdoutName(out))  // titled after the file read
      writeToStdout(ctx, picturePage(list, htmlTitle(in), options.colorScheme));
    else if (pictures)
      exportPicturePageFile(list, out, options.colorScheme);
    else if (isStdoutName(out))
      writeToStdout(ctx, maneuverFileText(list));
    else if (isHtmlName(out))
      exportHtmlFile(list, out, options.colorScheme);
    else
      saveManeuverFile(list, out);
  } catch (const FileError& e) {
    ctx.err << "quadrelle export: " << e.what() << '\n';
    return ExitFailure;
  }
  ctx.err << "quadrelle export: " << list.count() << (list.count() == 1 ? " cube" : " cubes")
          << " written to " << outputName(out) << '\n';
  return ExitOk;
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
      {"pictures", 0, "",
       "Write a web page that draws every cube (inline SVG), whatever OUT's name"},
      dataDirOption(),
      createDataDirOption(),
  };
  c.run = runExport;
  return c;
}

}  // namespace qd::cli
