#include "cli/BatchCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CenterTableLoading.h"
#include "cli/CommonOptions.h"
#include "cli/IniOptions.h"
#include "cli/Interrupt.h"
#include "cli/LoadReport.h"
#include "cli/OutputFile.h"
#include "cli/TableLoading.h"
#include "cli/TerminalProgress.h"
#include "control/Autorun.h"
#include "control/ListDrivers.h"
#include "control/OptBatch.h"
#include "control/RunSetup.h"
#include "cube/CubeCheck.h"
#include "cube/CubiCube.h"
#include "cube/FaceCube.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "list/ManeuverFiles.h"
#include "platform/AtomicFile.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "search/SolutionCheck.h"
#include "tables/StandardTables.h"

namespace qd::cli {

namespace {

constexpr char kWho[] = "quadrelle batch";
// How often the command looks at the list and at Ctrl-C while the searches run.
constexpr std::chrono::milliseconds kPollInterval{100};

// Why the entry cannot be solved, or nullopt.
std::optional<std::string> unsolvable(const ListEntry& entry) {
  if (hasUncolouredFacelet(entry)) return "the cube has stickers without colour";
  if (auto fault = cubeFault(entry)) return fault;
  if (entry.centerTwistMode) {
    int sum = 0;
    for (const uint8_t t : entry.centerTwists) sum += t;
    if ((sum % 2 == 0) != CubiCube(entry).cornerParityEven())
      return "its centre twists do not fit its corners (a facelet line's centres are untwisted, "
             "so its corner permutation must be even)";
  }
  return std::nullopt;
}

class Batch {
 public:
  // The searches and the autorun read `options`, which must outlive the batch.
  Batch(CommandContext& ctx, bool optimal, const Options& options)
      : ctx_(ctx),
        optimal_(optimal),
        options_(options),
        list_(ui_, loop_),
        drivers_(list_, loop_, options),
        autorun_(list_, loop_, options) {
    ui_.setEcho(&ctx.err);
    handler_ = loop_.addMessageHandler([this](int msg, intptr_t, intptr_t lParam) {
      if (msg != MsgNextPass) return;
      try {
        drivers_.NextPass(lParam);
      } catch (const std::exception& e) {
        ctx_.err << kWho << ": a search pass could not be started: " << e.what() << '\n';
      }
    });
  }
  ~Batch() { loop_.removeMessageHandler(handler_); }

  CubeList& list() { return list_; }

  // Reports the cubes no solver can take; they are left out. Returns their number.
  int excludeUnsolvable() {
    int bad = 0;
    for (int i = 0; i < list_.count(); ++i) {
      const auto why = unsolvable(list_.entry(i));
      if (!why) continue;
      ctx_.err << kWho << ": cube " << i + 1 << " (line " << i + 1 << ") is left out: " << *why
               << '\n';
      autorun_.exclude(list_.entry(i));
      ++bad;
    }
    return bad;
  }

  // Runs the autorun until every entry is finished or `interrupted` says stop. False when
  // interrupted.
  bool run(const std::function<bool()>& interrupted, ProgressSink& progress) {
    progress.showProgress(
        0, list_.count(),
        "Solving " + std::to_string(list_.count()) + (list_.count() == 1 ? " cube" : " cubes"));
    if (optimal_)
      autorun_.StartAutomodusforOptimalSolver1Click();
    else
      autorun_.StartAutorunforTFSClick();
    int finished = -1;
    while (true) {
      const int now = finishedCount();
      if (now != finished) {
        // An entry came to its end: the next one need not wait for the timer.
        if (finished >= 0) autorun_.BatchTimerTimer();
        finished = now;
        progress.setPosition(finished);
      }
      if (finished == list_.count()) break;
      if (interrupted()) {
        stopAll();
        return false;
      }
      loop_.runUntil([&] { return finishedCount() != finished || interrupted(); }, kPollInterval);
    }
    switchAutorunOff();
    return true;
  }

  int finishedCount() const {
    int n = 0;
    for (int i = 0; i < list_.count(); ++i) n += finished(list_.entry(i)) ? 1 : 0;
    return n;
  }

  bool solved(const ListEntry& e) const {
    if (optimal_) return isProvenOptimal(e);
    return e.twoPhaseLength <= options_.stopAt.load() || isProvenOptimal(e);
  }

  // The length of the entry's best maneuver.
  static int length(const ListEntry& e) {
    return isProvenOptimal(e) ? e.optimalLength : e.twoPhaseLength;
  }

 private:
  bool finished(const ListEntry& e) const {
    if (e.running) return false;
    if (autorun_.excluded(e) || solved(e)) return true;
    return !optimal_ && drivers_.twoPhaseExhausted(e);
  }

  void switchAutorunOff() {
    if (autorun_.optimalOn()) autorun_.StartAutomodusforOptimalSolver1Click();
    if (autorun_.twoPhaseOn()) autorun_.StartAutorunforTFSClick();
  }

  void stopAll() {
    switchAutorunOff();
    list_.selectAll();
    StopSearchForSelectedCubes(list_);
    loop_.runUntil([&] {
      for (int i = 0; i < list_.count(); ++i)
        if (list_.entry(i).running) return false;
      return true;
    });
  }

  CommandContext& ctx_;
  const bool optimal_;
  const Options& options_;
  HeadlessMainLoop loop_;
  ScriptedUi ui_;
  CubeList list_;
  ListSearchDrivers drivers_;
  Autorun autorun_;
  MainLoop::HandlerId handler_;
};

}  // namespace

int runBatch(CommandContext& ctx, const std::function<bool()>& interrupted) {
  const std::filesystem::path in = ctx.args.operands()[0];
  const std::optional<std::string> outName = ctx.args.value("output");
  if (!outName || outName->empty()) throw UsageError("batch needs an output file: -o OUT.txt");
  const std::filesystem::path out = *outName;
  const bool optimal = ctx.args.has("optimal");
  if (optimal && ctx.args.has("stop-at"))
    throw UsageError(
        "--stop-at is for the two-phase solver; the optimal solver has no stop length");

  if (optimal && !ListSearchDrivers::optimalAvailable())
    throw std::runtime_error("the optimal solver is not part of this build yet");

  // The two-phase options of the data folder's cube.ini, as the window's autorun has them; the
  // command line's win (the search mode always comes from it).
  Options options = optionsFrom(ctx, kWho);
  options.stopAt = ctx.args.intValue("stop-at", options.stopAt.load(), 1, 30);
  if (ctx.args.has("huge") && !optimal)
    throw UsageError("--huge is for the optimal solver: batch --optimal --huge");
  options.useBigTables = optimal && ctx.args.has("huge");
  if (optimal && (ctx.args.has("classic") || ctx.args.has("triple")))
    throw UsageError("--classic and --triple are for the two-phase solver");
  setSearchModeFrom(ctx.args, options);
  options.maxAutorunThreads = threadsFrom(ctx.args);
  if (ctx.args.has("search-threads")) {
    if (!optimal) throw UsageError("--search-threads is for the optimal solver (--optimal)");
    options.optimalThreads = optimalThreadsFrom(ctx.args, "search-threads", options, true);
  }

  Batch batch(ctx, optimal, options);
  CubeList& list = batch.list();
  // The list adds cubes as the window does with "Use Center Facelet Twists" checked.
  list.options.useCenterFaceletTwists = ctx.args.has("center-twists");
  try {
    const LoadResult loaded = loadManeuverFile(list, in);
    if (loaded.outcome == LoadOutcome::LineTooLong) {
      ctx.err << kWho << ": " << in.string() << ": " << lineTooLongText(loaded.badLine)
              << " Nothing was solved or written.\n";
      return ExitUsage;
    }
    reportNoCubeLines(ctx, kWho, in, loaded);
  } catch (const FileError& e) {
    ctx.err << kWho << ": " << e.what() << '\n';
    return ExitFailure;
  }
  if (list.empty()) {
    ctx.err << kWho << ": " << in.string() << " holds no cubes\n";
    return ExitUsage;
  }
  const int bad = batch.excludeUnsolvable();

  try {
    ensureTablesLoaded(ctx, kWho);
    if (options.useBigTables) ensureBigTableLoaded(ctx, kWho, false);
    if (list.options.useCenterFaceletTwists) ensureCenterTablesLoaded(ctx, kWho);
  } catch (const TableError& e) {
    ctx.err << kWho << ": " << e.what() << '\n';
    return ExitFailure;
  }

  const auto start = std::chrono::steady_clock::now();
  bool completed;
  {
    TerminalProgress progress(ctx.err, TerminalProgress::stderrIsTerminal());
    completed = batch.run(interrupted, progress);
    progress.finish();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int solved = 0;
  long moves = 0;
  bool unverified = false;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (!batch.solved(e)) continue;
    try {
      checkSolution(e, isProvenOptimal(e) ? e.optimalManeuver : e.solverManeuver);
    } catch (const UnverifiedSolution& ex) {
      ctx.err << kWho << ": cube " << i + 1 << ": " << ex.what() << '\n';
      unverified = true;
      continue;
    }
    ++solved;
    moves += Batch::length(e);
  }
  // A list with a maneuver that does not solve its cube is not saved as a result.
  if (unverified) return ExitFailure;
  try {
    if (isStdoutName(out))
      writeToStdout(ctx, maneuverFileText(list));
    else
      saveManeuverFile(list, out);
  } catch (const FileError& e) {
    ctx.err << kWho << ": " << e.what() << '\n';
    return ExitFailure;
  }

  char summary[256];
  std::snprintf(summary, sizeof summary,
                "%s: %d of %d cubes solved in %.1f s, mean length %.2f moves; saved to %s\n", kWho,
                solved, list.count(), seconds,
                solved > 0 ? static_cast<double>(moves) / solved : 0.0, outputName(out).c_str());
  ctx.err << summary;
  if (!completed) {
    ctx.err << kWho << ": interrupted; the maneuvers found so far are saved\n";
    return ExitFailure;
  }
  if (bad > 0) return ExitUsage;
  return solved == list.count() ? ExitOk : ExitFailure;
}

Command batchCommand() {
  Command c;
  c.name = "batch";
  c.summary = "Solve every cube of a maneuver file and save the list";
  c.operands =
      "IN.txt\n"
      "  IN.txt is a maneuver file (one cube per line: a generating maneuver or a facelet\n"
      "  line). The cubes are solved as the autorun of the chosen solver does it, with at most\n"
      "  --threads search threads at once, and the list is saved to OUT.txt with the maneuvers\n"
      "  found. Ctrl-C (or SIGTERM) stops the searches and still saves. Exit code 0 when every\n"
      "  cube was solved, 2 when some line is no solvable cube (the others are still solved)";
  c.minOperands = c.maxOperands = 1;
  c.options = {
      {"output", 'o', "OUT.txt", "Maneuver file to write ('-': standard output)"},
      {"optimal", 0, "", "Use the optimal solver instead of the two-phase algorithm"},
      hugeOption(),
      {"stop-at", 0, "N",
       "Two-phase solver: a solution of at most N moves is good enough (default: stopAt of "
       "the data folder's cube.ini, else 20)"},
      classicOption(),
      tripleOption(),
      centerTwistsOption(false),
      threadsOption(),
      optimalThreadsOption("search-threads", 0),
      dataDirOption(),
  };
  c.run = [](CommandContext& ctx) {
    InterruptScope interrupt;
    return runBatch(ctx, [] { return InterruptScope::seen(); });
  };
  return c;
}

}  // namespace qd::cli
