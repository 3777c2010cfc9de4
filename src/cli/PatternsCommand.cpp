// `quadrelle patterns [--continuous] [--find-generators] [-o OUT.txt] PATTERN...`: the pattern
// search of the "Pattern Editor" page on a headless main loop. The found cubes go into a cube
// list as the page puts them there (isomorphic ones left out), and from there to stdout or to
// a maneuver file.
#include "cli/PatternsCommand.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/IniOptions.h"
#include "cli/Interrupt.h"
#include "cli/ListSearchRun.h"
#include "cli/OutputFile.h"
#include "cli/TableLoading.h"
#include "control/ListDrivers.h"
#include "control/RunSetup.h"
#include "cube/FaceCube.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "patterns/PatSearch.h"
#include "patterns/PatternText.h"
#include "platform/AtomicFile.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "search/SolutionCheck.h"
#include "tables/StandardTables.h"

namespace qd::cli {

namespace {

constexpr char kWho[] = "quadrelle patterns";
// How often the command looks at Ctrl-C and redraws the progress while the search runs.
constexpr std::chrono::milliseconds kPollInterval{100};

// False for an empty list too, so a wait on it ends at once when nothing was found or no solver
// was started.
bool anyRunning(const CubeList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (list.entry(i).running) return true;
  return false;
}

}  // namespace

// Collects the cubes in a list first and solves, checks and writes them afterwards; only the
// streaming case writes during the search. Returns ExitOk only for a complete run: an interrupted
// one still writes its cubes but returns ExitFailure.
int runPatterns(CommandContext& ctx, const std::function<bool()>& interrupted) {
  PatternSet set;
  try {
    set = patternSetFromTexts(ctx.args.operands(), ctx.args.has("continuous"));
  } catch (const PatternTextError& e) {
    throw UsageError(e.what());
  }
  const bool generators = ctx.args.has("find-generators");
  const std::optional<std::string> outName = ctx.args.value("output");
  if (outName && outName->empty()) throw UsageError("-o needs a file name ('-': standard output)");
  const std::filesystem::path out = outName ? *outName : "-";
  // Without generators the lines go out as the cubes are found.
  const bool streaming = isStdoutName(out) && !generators;

  // Loading comes before the search, so missing tables end the command at once and not after a
  // long enumeration.
  if (generators) {
    try {
      ensureTablesLoaded(ctx, kWho);
    } catch (const TableError& e) {
      ctx.err << kWho << ": " << e.what() << '\n';
      return ExitFailure;
    }
  }

  // The data folder's two-phase options, but one search thread per cube: thousands of found
  // cubes must not start three threads each.
  Options options = optionsFrom(ctx, kWho);
  options.useTripleSearch = false;
  HeadlessMainLoop loop;
  ScriptedUi ui;
  // Messages go to stderr because stdout may carry the maneuver lines.
  ui.setEcho(&ctx.err);
  CubeList list(ui, loop);
  ListSearchDrivers drivers(list, loop, options);
  const MainLoop::HandlerId handler = loop.addMessageHandler([&](int msg, intptr_t, intptr_t lp) {
    if (msg != MsgNextPass) return;
    // A pass that cannot start is reported here, so the exception does not leave the handler and
    // end the whole run.
    try {
      drivers.NextPass(lp);
    } catch (const std::exception& e) {
      ctx.err << kWho << ": a search pass could not be started: " << e.what() << '\n';
    }
  });
  // Removes the handler on every return path. It is declared after list and drivers and so
  // destroyed before them; the handler holds references to both and must not outlive them.
  struct RemoveHandler {
    HeadlessMainLoop& loop;
    MainLoop::HandlerId id;
    ~RemoveHandler() { loop.removeMessageHandler(id); }
  } removeHandler{loop, handler};

  std::optional<std::string> writeError;
  PatSearch search(loop, set, [&](const FaceletCube& cube) {
    // AddCube stands first in the condition, so each match is offered to the list even when
    // nothing is streamed or a write has failed. When it returns true, the new cube is the last
    // entry, which is the one printed.
    if (!list.AddCube(cube, false, generators, false, 0, false) || !streaming || writeError) return;
    try {
      writeToStdout(ctx, maneuverFileLine(list.entry(list.count() - 1)) + "\n");
    } catch (const FileError& e) {
      writeError = e.what();
    }
  });

  bool stopped = runListSearch(ctx.err, loop, search, PatternEnumerator::kProgressSteps,
                               "Searching for pattern cubes", writeError, interrupted);
  if (writeError) {
    ctx.err << kWho << ": " << *writeError << '\n';
    return ExitFailure;
  }

  // The generators: every found cube's two-phase search runs to its end.
  bool stopSent = false;
  // Wakes at least every kPollInterval to test for an interrupt. Without generators no entry is
  // running and the loop ends on its first test.
  while (!loop.runUntil([&] { return !anyRunning(list); }, kPollInterval)) {
    // stopSent lets the stop request go out once; later rounds only wait for the searches to wind
    // down.
    if (interrupted() && !stopSent) {
      stopped = stopSent = true;
      // The stop call acts on the selection, so every cube has to be selected first.
      list.selectAll();
      StopSearchForSelectedCubes(list);
    }
  }
  if (generators) {
    for (int i = 0; i < list.count(); ++i) {
      const ListEntry& e = list.entry(i);
      // A search stopped early may have no maneuver yet; such a cube stays in the list and is no
      // error.
      if (e.solverManeuver.empty()) continue;
      try {
        // With generators nothing has been written up to here, so a maneuver that fails the check
        // keeps the whole output back.
        checkSolution(e.facelets, e.solverManeuver);
      } catch (const UnverifiedSolution& ex) {
        ctx.err << kWho << ": cube " << i + 1 << ": " << ex.what() << '\n';
        return ExitFailure;
      }
    }
  }

  try {
    // When streaming, the lines are already out, and writing the list again would print each cube
    // twice.
    if (!streaming) {
      if (isStdoutName(out))
        writeToStdout(ctx, maneuverFileText(list));
      else
        saveManeuverFile(list, out);
    }
  } catch (const FileError& e) {
    ctx.err << kWho << ": " << e.what() << '\n';
    return ExitFailure;
  }
  // Counts matches before the list drops isomorphic ones, so it can exceed the list's count: 5
  // matches of which 3 are dropped read "2 cubes found (5 matches ...".
  const uint64_t matches = search.enumerator().cubesFound();
  ctx.err << kWho << ": " << list.count() << (list.count() == 1 ? " cube" : " cubes") << " found ("
          << matches << (matches == 1 ? " match" : " matches")
          << " before isomorphic cubes were left out)";
  if (!isStdoutName(out)) ctx.err << "; saved to " << out.string();
  ctx.err << '\n';
  // Tested only after the output is written, so an interrupt costs the exit code but not the cubes
  // found.
  if (stopped) {
    ctx.err << kWho << ": interrupted; the cubes found so far are kept\n";
    return ExitFailure;
  }
  return ExitOk;
}

Command patternsCommand() {
  Command c;
  c.name = "patterns";
  c.summary = "Find every cube whose faces show the given 3x3 patterns";
  c.operands =
      "PATTERN...\n"
      "  At most five patterns. A PATTERN is nine type digits 1..6, row by row, optionally\n"
      "  followed by ':' and the faces it may appear on (e.g. 111111111:UD; default all six).\n"
      "  Equal digits stand for equal colours, different digits for different ones; the\n"
      "  pattern may appear turned or mirrored. Every face must show one of the patterns\n"
      "  allowed on it. Cubes isomorphic to one found before are left out. The cubes go to\n"
      "  stdout as lines of a maneuver file as they are found (or to OUT.txt); their count and\n"
      "  the progress go to stderr. Ctrl-C stops the search and keeps what was found (exit\n"
      "  code 1); a malformed PATTERN is refused (exit code 2)";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.options = {
      {"continuous", 0, "",
       "Every edge joins each neighbouring corner on both faces or on neither"},
      {"find-generators", 0, "",
       "Find a generating maneuver for every cube (two-phase solver; needs the tables)"},
      {"output", 'o', "OUT.txt", "Maneuver file to write ('-': standard output)"},
      dataDirOption(),
      createDataDirOption(),
  };
  c.run = [](CommandContext& ctx) {
    InterruptScope interrupt;
    return runPatterns(ctx, [] { return InterruptScope::seen(); });
  };
  return c;
}

}  // namespace qd::cli
