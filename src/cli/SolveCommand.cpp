// `quadrelle solve [--stop-at N] [--classic | --triple] [--data-dir DIR] [--json] CUBE...` and
// `quadrelle solve -` (one cube per line on stdin).
#include "cli/SolveCommand.h"

#include <array>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CenterTableLoading.h"
#include "cli/CommonOptions.h"
#include "cli/IniOptions.h"
#include "cli/Json.h"
#include "cli/TableLoading.h"
#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "cube/MessageQuote.h"
#include "cube/Notation.h"
#include "search/SolutionCheck.h"
#include "search/TwoPhaseEngine.h"
#include "tables/StandardTables.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle solve";

// One line of input; CR, LF and CR LF all end a line, so the lines of a file with CR-only
// line ends are not run together into one cube.
bool readLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') return true;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return true;
    }
    line += static_cast<char>(c);
  }
  return !line.empty();
}

// Solved as it is: every sticker home, and the centres too when their twists count.
bool isSolved(const FaceletCube& cube) {
  if (cube.facelets != FaceletCube().facelets) return false;
  return !cube.centerTwistMode || cube.centerTwists == std::array<uint8_t, 6>{};
}

class Solver {
 public:
  // The solves read `options`, which must outlive the solver.
  Solver(CommandContext& ctx, const Options& options)
      : ctx_(ctx),
        json_(ctx.args.has("json")),
        wca_(wcaNotationFrom(ctx.args)),
        options_(options) {}

  // Solves one CUBE and prints its line; false for bad input (reported on stderr).
  bool solveOne(int number, std::string_view text) {
    CubeInput input = readCubeOperand(ctx_.args, text);
    if (!input.cube) {
      reportBadCube(ctx_, kWho, number, text, input.fault);
      return false;
    }
    loadTables();
    if (input.cube->centerTwistMode) ensureCenterTablesLoaded(ctx_, kWho);
    const Answer a = answer(*solver_, *input.cube, number, text);
    ctx_.err << a.note;
    ctx_.out << a.line;
    ctx_.out.flush();
    return true;
  }

  // Solves cubes on `threads` workers at once, each with its own solver, and prints the
  // answers in the order of the cubes; false when some cube was bad. `next` gives the cubes'
  // texts, false at the end.
  bool solveMany(int threads, const std::function<bool(std::string&)>& next) {
    struct Job {
      size_t index;
      std::string text;
      FaceletCube cube;
    };
    struct Done {
      std::string line;
      std::string note;
      std::exception_ptr failure;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queue;
    std::map<size_t, Done> done;
    bool closing = false;
    const auto work = [&] {
      TwoPhaseEngine solver;  // each worker keeps its own solver object
      for (;;) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return closing || !queue.empty(); });
        if (queue.empty()) return;
        Job job = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        Done d;
        try {
          Answer a = answer(solver, job.cube, static_cast<int>(job.index) + 1, job.text);
          d.line = std::move(a.line);
          d.note = std::move(a.note);
        } catch (...) {
          d.failure = std::current_exception();
        }
        lock.lock();
        done[job.index] = std::move(d);
        changed.notify_all();
      }
    };
    std::vector<std::thread> workers;
    size_t submitted = 0, printed = 0;
    bool bad = false;
    // Prints what is ready in order; with `all`, waits for everything submitted.
    const auto print = [&](size_t keepOpen) {
      std::unique_lock lock(mutex);
      for (;;) {
        while (done.count(printed)) {
          Done d = std::move(done[printed]);
          done.erase(printed++);
          if (d.failure) {
            closing = true;
            queue.clear();
            changed.notify_all();
            lock.unlock();
            for (std::thread& w : workers) w.join();
            workers.clear();
            std::rethrow_exception(d.failure);
          }
          ctx_.err << d.note;
          ctx_.out << d.line;
        }
        ctx_.out.flush();
        if (submitted - printed <= keepOpen) return;
        changed.wait(lock);
      }
    };
    try {
      std::string text;
      for (int number = 1; ctx_.out && next(text); ++number) {
        CubeInput input = readCubeOperand(ctx_.args, text);
        if (!input.cube) {
          // Said on stderr at once; the JSON record waits for its turn on stdout.
          ctx_.err << kWho << ": cube " << number << " \"" << messageQuote(trimmed(text))
                   << "\": " << input.fault << '\n';
          std::lock_guard lock(mutex);
          done[submitted++].line =
              json_ ? errorRecord(text, input.fault).dump() + '\n' : std::string();
          bad = true;
        } else {
          if (workers.empty()) {
            ensureTablesLoaded(ctx_, kWho);
            for (int i = 0; i < threads; ++i) workers.emplace_back(work);
          }
          if (input.cube->centerTwistMode) ensureCenterTablesLoaded(ctx_, kWho);
          std::lock_guard lock(mutex);
          queue.push_back({submitted++, text, *input.cube});
          changed.notify_all();
        }
        // A few cubes ahead per worker keep them busy without reading all of stdin first.
        print(static_cast<size_t>(4 * threads));
      }
      print(0);
    } catch (...) {
      {
        std::lock_guard lock(mutex);
        closing = true;
        queue.clear();
      }
      changed.notify_all();
      for (std::thread& w : workers) w.join();
      throw;
    }
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    changed.notify_all();
    for (std::thread& w : workers) w.join();
    return !bad;
  }

 private:
  // The solve ended longer than asked: why, said beside the maneuver.
  std::string stopAtMissedNote(int number, const TwoPhaseResult& r) const {
    const int stopAt = options_.stopAt.load();
    return std::string(kWho) + ": cube " + std::to_string(number) + ": the stop length " +
           std::to_string(stopAt) + " could not be met: " +
           (r.bound < 0 ? "the search holds no shorter solution than this one of "
                        : "no solution of at most " + std::to_string(stopAt + 2) +
                              " moves turned up, so the search ended with this one of ") +
           std::to_string(r.length) + " moves\n";
  }

  // What is printed for one good cube: its line (with the line end) and a note for stderr.
  struct Answer {
    std::string line;
    std::string note;
  };
  Answer answer(TwoPhaseEngine& solver, const FaceletCube& cube, int number,
                std::string_view text) const {
    TwoPhaseResult r;
    if (isSolved(cube)) {
      // Nothing to do, and the answer says so: the window's search would still show the
      // two-move "U U'" it finds, which is no answer for a script.
      r.maneuver = " (0f)";
      r.length = 0;
      r.passes = 0;
    } else {
      r = solver.solve(cube, request(cube));
      if (r.maneuver.empty()) throw std::runtime_error("the search found no solution");
      checkSolution(cube, r.maneuver);
    }
    // Ended by itself above the stop length: because nothing shorter exists, or out of reach.
    const bool stopAtMissed = !r.stopped() && r.length > options_.stopAt.load();
    Answer a;
    if (stopAtMissed) a.note = stopAtMissedNote(number, r);
    if (!json_) {
      a.line = printedManeuver(r.maneuver, wca_) + '\n';
      return a;
    }
    Json record = solutionRecord(text, r.maneuver,
                                 wca_ ? wcaManeuverText(r.maneuver) : trimmed(movePart(r.maneuver)),
                                 r.length, false, r.milliseconds / 1000.0);
    record["passes"] = r.passes;
    record["milliseconds"] = std::round(r.milliseconds * 1000.0) / 1000.0;  // deprecated
    if (stopAtMissed) record["stopAtMet"] = false;
    a.line = record.dump() + '\n';
    return a;
  }

  TwoPhaseRequest request(const FaceletCube& cube) const {
    TwoPhaseRequest request;
    request.stopAt = options_.stopAt.load();
    request.mode = solveModeOf(options_.twoPhaseMode());
    request.centerTwists = cube.centerTwistMode != 0;
    request.restartEachPass = options_.freeThreadsImmediately;
    return request;
  }

  void loadTables() {
    if (solver_) return;
    ensureTablesLoaded(ctx_, kWho);
    solver_ = std::make_unique<TwoPhaseEngine>();
  }

  CommandContext& ctx_;
  const bool json_;
  const bool wca_;
  const Options& options_;
  // One solver object for every cube of the command.
  std::unique_ptr<TwoPhaseEngine> solver_;
};

}  // namespace

void reportBadCube(CommandContext& ctx, std::string_view who, int number, std::string_view text,
                   const std::string& fault) {
  ctx.err << who << ": cube " << number << " \"" << messageQuote(trimmed(text)) << "\": " << fault
          << '\n';
  if (ctx.args.has("json")) writeJsonLine(ctx.out, errorRecord(text, fault));
}

int runSolve(CommandContext& ctx, std::istream& in) {
  // The two-phase options of the data folder's cube.ini, as the window has them; the command
  // line's win (the search mode always comes from it).
  Options options = optionsFrom(ctx, kWho);
  options.stopAt = ctx.args.intValue("stop-at", options.stopAt.load(), 1, 30);
  setSearchModeFrom(ctx.args, options);
  const std::vector<std::string>& operands = ctx.args.operands();
  const bool fromStdin = operands.size() == 1 && operands[0] == "-";
  for (const std::string& op : operands) {
    if (op == "-" && !fromStdin) throw UsageError("'-' (read stdin) must be the only operand");
  }

  Solver solver(ctx, options);
  // One cube needs no pool; several are solved -t at once, printed in their order.
  const int threads = ctx.args.has("threads") ? threadsFrom(ctx.args) : 1;
  if (threads > 1 && (fromStdin || operands.size() > 1)) {
    size_t nextOperand = 0;
    std::string line;
    return solver.solveMany(threads,
                            [&](std::string& text) {
                              if (!fromStdin) {
                                if (nextOperand == operands.size()) return false;
                                text = operands[nextOperand++];
                                return true;
                              }
                              while (readLine(in, line)) {
                                if (trimmed(line).empty()) continue;
                                text = line;
                                return true;
                              }
                              return false;
                            })
               ? ExitOk
               : ExitUsage;
  }
  bool bad = false;
  int number = 0;
  if (fromStdin) {
    std::string line;
    while (readLine(in, line)) {
      if (trimmed(line).empty()) continue;
      bad = !solver.solveOne(++number, line) || bad;
      if (!ctx.out) break;  // nobody gets the answers: the frame reports the failed write
    }
  } else {
    for (const std::string& op : operands) bad = !solver.solveOne(++number, op) || bad;
  }
  return bad ? ExitUsage : ExitOk;
}

Command solveCommand() {
  Command c;
  c.name = "solve";
  c.summary = "Solve cubes with the two-phase algorithm";
  c.operands =
      "CUBE... | -\n"
      "  CUBE is a maneuver (the cube it generates, e.g. \"R U' F2\" or \"[R U R': D]\", in the\n"
      "  notation listed below), a 54-letter facelet string in the order U1..U9 R1..R9 F1..F9\n"
      "  D1..D9 L1..L9 B1..B9 (each letter names the face whose centre has that colour), or a\n"
      "  48-letter facelet line of the maneuver files. '-' reads one cube per line from stdin.\n"
      "  Prints one solving maneuver per cube; a bad cube is reported on stderr, the others are\n"
      "  still solved (exit code 2)";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.readsManeuvers = true;
  c.options = {
      {"stop-at", 0, "N",
       "Stop at the first solution of at most N moves (default: stopAt of the data folder's "
       "cube.ini, else 20; below 18 a solve can take very long)"},
      classicOption(),
      tripleOption(),
      centerTwistsOption(),
      dataDirOption(),
      createDataDirOption(),
      jsonOption(),
      notationOption(),
      {"threads", 't', "N",
       "Worker threads: the number of cubes solved at once when several are given or read "
       "from stdin, each answer still printed in the order of the cubes (default 1)"},
  };
  c.run = [](CommandContext& ctx) { return runSolve(ctx, std::cin); };
  return c;
}

}  // namespace qd::cli
