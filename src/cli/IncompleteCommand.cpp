// `quadrelle incomplete [--exclude FACES] [--rotations] [--max-depth N] [--limit N]
// [--threads N] CUBE | --batch FILE`: every shortest maneuver that brings the defined part of a
// partly defined cube home, shortest first, one line each as the incomplete-cube window shows
// them; with --batch, for each case of the file in turn, as cubers generate an algorithm set.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/Interrupt.h"
#include "cli/TableLoading.h"
#include "cube/CubiCube.h"
#include "cube/ManeuverText.h"
#include "incomplete/IncompInput.h"
#include "incomplete/IncompLines.h"
#include "platform/AtomicFile.h"
#include "search/IncompSearch.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle incomplete";

IncompOptions optionsFrom(const ParsedArgs& args) {
  IncompOptions o;
  for (const std::string& faces : args.values("exclude")) {
    for (const char c : faces) {
      if (c == ',' || c == ' ') continue;
      const int f = faceOfLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      if (f < 0)
        throw UsageError("--exclude takes face letters F, D, L and B, not '" + std::string(1, c) +
                         "'");
      if (f == U || f == R)
        throw UsageError("--exclude: the faces U and R cannot be excluded, only F, D, L and B");
      o.outputExcluded[f] = true;
      o.anyFaceExcluded = true;
    }
  }
  o.initialRotation = args.has("rotations");
  for (int f = 0; f < 6; ++f) o.searchExcluded[f] = o.outputExcluded[f] && !o.initialRotation;
  return o;
}

struct Case {
  std::string name;  // empty for the cube of the command line
  FaceletCube cube;
};

std::string trimmed(std::string_view s) {
  const size_t from = s.find_first_not_of(" \t\r");
  if (from == std::string_view::npos) return {};
  const size_t to = s.find_last_not_of(" \t\r");
  return std::string(s.substr(from, to - from + 1));
}

// One case a line: the cube in the notation of the command line, then "//" and its name, as a
// line of a maneuver file names its cube. Empty lines and lines starting with '#' are skipped.
// Every line is read before anything is searched, so a bad one stops the batch before it starts.
std::vector<Case> readBatch(const std::string& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw FileError(fileErrorText("open", file, "it is a folder"));
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError(fileErrorText("open", file, std::strerror(errno)));
  std::vector<Case> cases;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const std::string where = file + ":" + std::to_string(number) + ": ";
    const size_t slashes = text.find("//");
    const std::string name = slashes == std::string::npos ? "" : trimmed(text.substr(slashes + 2));
    if (name.empty()) throw UsageError(where + "a case needs its name after \"//\" (CUBE //NAME)");
    const IncompleteInput input = readIncompleteCube(text.substr(0, slashes));
    if (!input.cube) throw UsageError(where + "not an incomplete cube: " + input.fault);
    cases.push_back({name, *input.cube});
  }
  if (in.bad()) throw FileError(fileErrorText("read", file, std::strerror(errno)));
  if (cases.empty()) throw UsageError(file + ": no cases (one a line: CUBE //NAME)");
  return cases;
}

int runIncomplete(CommandContext& ctx) {
  const IncompOptions options = optionsFrom(ctx.args);
  const int maxDepth = ctx.args.intValue("max-depth", kMaxIncompleteMoves, 1, kMaxIncompleteMoves);
  const long limit = ctx.args.intValue("limit", 0, 1, 1000000000);
  const int threads = threadsFrom(ctx.args);
  std::vector<Case> cases;
  if (const auto batch = ctx.args.value("batch")) {
    if (!ctx.args.operands().empty())
      throw UsageError("--batch reads the cubes from its file: no CUBE on the command line");
    if (!ctx.args.has("max-depth"))
      throw UsageError("--batch needs --max-depth: each case runs up to that length");
    cases = readBatch(*batch);
  } else {
    if (ctx.args.operands().size() != 1) throw UsageError("give one CUBE, or --batch FILE");
    const IncompleteInput input = readIncompleteCube(ctx.args.operands()[0]);
    if (!input.cube) throw UsageError("not an incomplete cube: " + input.fault);
    cases.push_back({"", *input.cube});
  }
  ensureTablesLoaded(ctx, kWho, /*withIncomplete=*/true);

  InterruptScope interrupt;
  const bool batch = !cases.front().name.empty();
  for (const Case& c : cases) {
    // In a batch, a case's lines follow its name, and its progress lines carry the name.
    const std::string who = batch ? c.name + ": " : "";
    const CubiCube cube(c.cube);
    IncompleteSearcher searcher(cube);
    searcher.options = options;
    searcher.threads = threads;
    if (batch) ctx.out << "//" << c.name << '\n';
    ctx.err << who << accelModeText(searcher.accelMode()) << '\n';
    ctx.err.flush();

    long printed = 0;
    bool limitReached = false;
    IncompReports reports;
    reports.solution = [&](const IncompSolution& moves, bool first) {
      for (const std::string& line : solutionLines(moves, first, options)) {
        if (limitReached) return;
        ctx.out << line << '\n';
        ++printed;
        if (limit > 0 && printed >= limit) limitReached = true;
      }
      ctx.out.flush();
    };
    reports.progress = [&](const std::string& line) {
      ctx.err << who << line << '\n';
      ctx.err.flush();
    };
    std::string capMessage;
    reports.ended = [&](const std::string& why) { capMessage = why; };
    const std::function<bool()> stop = [&] { return limitReached || InterruptScope::seen(); };
    const auto end = searcher.run(stop, reports, maxDepth);
    if (end == IncompleteSearcher::End::LengthCap) {
      ctx.err << kWho << ": " << who << capMessage << '\n';
      return ExitFailure;
    }
    if (end == IncompleteSearcher::End::Stopped && !limitReached) {
      ctx.err << kWho << ": stopped\n";
      return ExitOk;
    }
    if (batch) {
      ctx.out << '\n';
      ctx.out.flush();
      ctx.err << who << printed << (printed == 1 ? " maneuver line\n" : " maneuver lines\n");
    }
  }
  return ExitOk;
}

}  // namespace

Command incompleteCommand() {
  Command c;
  c.name = "incomplete";
  c.summary = "List every shortest maneuver that solves the defined part of a cube";
  c.operands = std::string("CUBE\n") + std::string(incompleteNotationHelp()) +
               "\n  Prints one line per maneuver, shortest first, each with its length; \"f*\"\n"
               "  marks the shortest length. The accelerator line and \"Searching depth n\"\n"
               "  go to stderr. Runs until --max-depth or --limit is reached or Ctrl-C\n"
               "  (exit code 0); a text that cannot be a cube is refused (exit code 2).\n"
               "  With --batch FILE (and --max-depth), no CUBE: the file holds one case a line,\n"
               "  CUBE //NAME ('#' starts a comment line); each case prints \"//NAME\", its\n"
               "  maneuver lines and an empty line, and its progress lines on stderr start with\n"
               "  \"NAME: \". A bad line is refused with its line number before any search.";
  c.minOperands = 0;
  c.maxOperands = 1;
  c.options = {
      {"exclude", 0, "FACES",
       "faces the maneuvers must not turn, from F, D, L and B (e.g. --exclude FB)"},
      {"rotations", 0, "",
       "with --exclude: search every face and print each maneuver rewritten for every "
       "whole-cube rotation that avoids the excluded faces (\"//prefix C_..\")"},
      {"max-depth", 0, "N", "stop after the maneuvers of N moves (1..31; default 31)"},
      {"limit", 0, "N", "stop after N lines (with --batch: N lines of each case)"},
      {"batch", 0, "FILE", "search every case of FILE, one a line: CUBE //NAME"},
      threadsOption(),
      dataDirOption(),
      createDataDirOption(),
  };
  c.run = runIncomplete;
  return c;
}

}  // namespace qd::cli
