// `quadrelle solve [--stop-at N] [--triple] [--data-dir DIR] [--json] CUBE...` and
// `quadrelle solve -` (one cube per line on stdin).
#include "cli/SolveCommand.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "cli/BuiltinCommands.h"
#include "cli/CommonOptions.h"
#include "cli/Json.h"
#include "cli/MessageQuote.h"
#include "cli/TableLoading.h"
#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "platform/HeadlessMainLoop.h"
#include "search/CubeCheck.h"
#include "search/Options.h"
#include "search/SolutionCheck.h"
#include "search/TwoPhaseSolver.h"
#include "tables/StandardTables.h"

namespace qd::cli {

namespace {

constexpr std::string_view kWho = "quadrelle solve";

bool isFaceLetter(char c) { return faceOfLetter(c) >= 0; }
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// The letters of a facelet form, upper-cased, when the text has the shape of one: nothing but
// face letters, either run together or grouped as the form writes them (48 letters: twelve
// edge pairs then eight corner triples; 54 letters: six faces of nine). Empty otherwise.
std::string faceletLetters(std::string_view text) {
  const std::vector<std::string_view> tok = tokens(text);
  std::string letters;
  for (std::string_view t : tok) {
    for (char c : t) {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!isFaceLetter(u)) return {};
      letters += u;
    }
  }
  if (letters.size() != 48 && letters.size() != 54) return {};
  if (tok.size() == 1) return letters;
  if (letters.size() == 48 && tok.size() == 20) {
    for (size_t i = 0; i < tok.size(); ++i) {
      if (tok[i].size() != (i < 12 ? 2u : 3u)) return {};
    }
    return letters;
  }
  if (letters.size() == 54 && tok.size() == 6) {
    for (std::string_view t : tok) {
      if (t.size() != 9) return {};
    }
    return letters;
  }
  return {};
}

std::string countFault(const std::string& letters, int each) {
  int count[6] = {};
  for (char c : letters) ++count[faceOfLetter(c)];
  bool ok = true;
  for (int n : count) ok = ok && n == each;
  if (ok) return {};
  std::string s =
      "wrong letter counts in a " + std::to_string(letters.size()) + "-letter facelet string (";
  for (int f = 0; f < 6; ++f) {
    s += (f ? ", " : "") + std::string(faceName[f]) + ": " + std::to_string(count[f]);
  }
  return s + "); each of U, R, F, D, L, B must occur " + std::to_string(each) + " times";
}

// A maneuver in the notation of the maneuver files: face letters, each optionally followed by
// one of 2 ' 3 - or the superscript two; an optional "(...)" comment at the end and an
// optional "//" name. The text constructor skips what it does not know; here it is an error.
std::string maneuverFault(std::string_view text) {
  if (const size_t slash = text.find("//"); slash != std::string_view::npos) {
    text = text.substr(0, slash);
  }
  if (const size_t open = text.find('('); open != std::string_view::npos) {
    const size_t close = text.find(')', open);
    if (close == std::string_view::npos) return "the comment \"(\" is not closed";
    if (!trimmed(text.substr(close + 1)).empty()) {
      return "unexpected text after the comment: \"" +
             messageQuote(trimmed(text.substr(close + 1))) + "\"";
    }
    text = text.substr(0, open);
  }
  bool afterLetter = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isFaceLetter(c)) {
      afterLetter = true;
      continue;
    }
    if (isBlank(c)) {
      afterLetter = false;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (afterLetter && (c == '2' || c == '\'' || c == '3' || c == '-' || byte == 178)) {
      afterLetter = false;
      continue;
    }
    if (afterLetter && byte == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 178) {
      afterLetter = false;
      ++i;
      continue;
    }
    std::string shown = byte >= 0x20 && byte < 0x7F ? std::string(1, c) : "\\x" + [&] {
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02X", byte);
      return std::string(buf);
    }();
    return "unexpected character '" + shown + "' at position " + std::to_string(i + 1) +
           " of the maneuver (moves are U R F D L B, each optionally followed by 2, ' or 3)";
  }
  return {};
}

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

// Restores the solver options that the command changes, so that callers in the same process
// (the tests) see them as before.
class OptionScope {
 public:
  OptionScope() : stopAt_(stopAt.load()), triple_(useTripleSearch) {}
  ~OptionScope() {
    stopAt = stopAt_;
    useTripleSearch = triple_;
  }

 private:
  int stopAt_;
  bool triple_;
};

class Solver {
 public:
  Solver(CommandContext& ctx) : ctx_(ctx), json_(ctx.args.has("json")) {}

  // Solves one CUBE and prints its line; false for bad input (reported on stderr).
  bool solveOne(int number, std::string_view text) {
    CubeInput input = readCubeInput(text);
    if (!input.cube) {
      reportBadCube(ctx_, kWho, number, text, input.fault);
      return false;
    }
    loadTables();
    const Facelets cube = input.cube->facelets;
    const TwoPhaseOutcome r = solver_->solve(*input.cube);
    if (r.maneuver.empty()) throw std::runtime_error("the search found no solution");
    checkSolution(cube, r.maneuver);
    if (json_) {
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.3f", r.milliseconds);
      ctx_.out << "{\"input\":" << jsonString(trimmed(text))
               << ",\"maneuver\":" << jsonString(r.maneuver) << ",\"length\":" << r.length
               << ",\"passes\":" << r.passes << ",\"milliseconds\":" << ms << "}\n";
    } else {
      ctx_.out << r.maneuver << '\n';
    }
    ctx_.out.flush();
    return true;
  }

 private:
  void loadTables() {
    if (solver_) return;
    ensureTablesLoaded(ctx_, kWho);
    solver_ = std::make_unique<TwoPhaseSolver>(loop_);
  }

  CommandContext& ctx_;
  const bool json_;
  HeadlessMainLoop loop_;
  std::unique_ptr<TwoPhaseSolver> solver_;
};

}  // namespace

void reportBadCube(CommandContext& ctx, std::string_view who, int number, std::string_view text,
                   const std::string& fault) {
  ctx.err << who << ": cube " << number << " \"" << messageQuote(trimmed(text)) << "\": " << fault
          << '\n';
  if (ctx.args.has("json"))
    ctx.out << "{\"input\":" << jsonString(trimmed(text)) << ",\"error\":" << jsonString(fault)
            << "}\n";
}

CubeInput readCubeInput(std::string_view text) {
  CubeInput r;
  const std::string_view t = trimmed(text);
  if (t.empty()) {
    r.fault = "empty cube";
    return r;
  }
  if (const std::string letters = faceletLetters(t); !letters.empty()) {
    const int each = letters.size() == 54 ? 9 : 8;
    if (std::string f = countFault(letters, each); !f.empty()) {
      r.fault = f;
      return r;
    }
    FaceletCube cube;
    if (each == 9) {
      for (int i = 0; i < kFacelets; ++i)
        cube.facelets[i] = static_cast<uint8_t>(faceOfLetter(letters[i]));
    } else {
      cube.setFaceletLetters(letters);
    }
    if (auto f = cubeFault(cube)) {
      r.fault = *f;
      return r;
    }
    r.cube = std::move(cube);
    return r;
  }
  if (std::string f = maneuverFault(t); !f.empty()) {
    r.fault = f;
    return r;
  }
  // The kind was decided above: the moves are turned as they are, even when they happen to
  // hold eight of each face letter. Only the position counts: the list fields of a maneuver
  // line (its inverse as a solution, its length as the bound) must not narrow the search.
  FaceletCube cube;
  cube.applyManeuver(t.substr(0, t.find("//")));
  if (auto f = cubeFault(cube)) {
    r.fault = *f;  // cannot happen for a maneuver; kept so that no bad cube reaches a search
    return r;
  }
  r.cube = std::move(cube);
  return r;
}

int runSolve(CommandContext& ctx, std::istream& in) {
  OptionScope restore;
  stopAt = ctx.args.intValue("stop-at", stopAt.load(), 1, 30);
  useTripleSearch = ctx.args.has("triple");
  const std::vector<std::string>& operands = ctx.args.operands();
  const bool fromStdin = operands.size() == 1 && operands[0] == "-";
  for (const std::string& op : operands) {
    if (op == "-" && !fromStdin) throw UsageError("'-' (read stdin) must be the only operand");
  }

  Solver solver(ctx);
  bool bad = false;
  int number = 0;
  if (fromStdin) {
    std::string line;
    while (readLine(in, line)) {
      if (trimmed(line).empty()) continue;
      bad = !solver.solveOne(++number, line) || bad;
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
      "  CUBE is a maneuver (the cube it generates, e.g. \"R U' F2\"), a 54-letter facelet\n"
      "  string in the order U1..U9 R1..R9 F1..F9 D1..D9 L1..L9 B1..B9 (each letter names the\n"
      "  face whose centre has that colour), or a 48-letter facelet line of the maneuver\n"
      "  files. '-' reads one cube per line from stdin. Prints one solving maneuver per\n"
      "  cube; a bad cube is reported on stderr, the others are still solved (exit code 2)";
  c.minOperands = 1;
  c.maxOperands = -1;
  c.options = {
      {"stop-at", 0, "N",
       "Stop at the first solution of at most N moves (default 20; below 18 a solve can take "
       "very long)"},
      {"triple", 0, "", "Search the three orientations of each cube at once (triple search)"},
      dataDirOption(),
      jsonOption(),
  };
  c.run = [](CommandContext& ctx) { return runSolve(ctx, std::cin); };
  return c;
}

}  // namespace qd::cli
