#include "cli/BatchRecords.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "cli/BatchRun.h"
#include "cube/ManeuverText.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "platform/AtomicFile.h"
#include "search/SolutionCheck.h"

namespace qd::cli {

namespace {

// Fields are separated by tabs; a maneuver or a name never holds one, but a record must read
// back whatever it holds.
std::string escaped(std::string_view text) {
  std::string s;
  for (const char c : text) {
    switch (c) {
      case '\\':
        s += "\\\\";
        break;
      case '\t':
        s += "\\t";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\r':
        s += "\\r";
        break;
      default:
        s += c;
    }
  }
  return s;
}

// nullopt for a lone or unknown escape.
std::optional<std::string> unescaped(std::string_view text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      s += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        s += '\\';
        break;
      case 't':
        s += '\t';
        break;
      case 'n':
        s += '\n';
        break;
      case 'r':
        s += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return s;
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> f;
  size_t at = 0;
  while (true) {
    const size_t tab = line.find('\t', at);
    f.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return f;
    at = tab + 1;
  }
}

// A whole number in [min, max] written in decimal, nothing else.
std::optional<int> number(std::string_view text, int min, int max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < min || n > max) return std::nullopt;
  return n;
}

std::string textsFields(const ManeuverTexts& t) {
  return std::to_string(t.twoPhaseLength) + '\t' + std::to_string(t.optimalLength) + '\t' +
         (t.optimal ? "1" : "0") + '\t' + escaped(t.solverManeuver) + '\t' +
         escaped(t.optimalManeuver);
}

// The five fields of textsFields from `f` at `at`; false when one is malformed.
bool readTexts(const std::vector<std::string_view>& f, size_t at, ManeuverTexts& t) {
  const auto twoPhase = number(f[at], 0, 31);
  const auto optimal = number(f[at + 1], 0, 30);
  const auto flag = number(f[at + 2], 0, 1);
  auto solver = unescaped(f[at + 3]);
  auto best = unescaped(f[at + 4]);
  if (!twoPhase || !optimal || !flag || !solver || !best) return false;
  t.twoPhaseLength = *twoPhase;
  t.optimalLength = *optimal;
  t.optimal = *flag == 1;
  t.solverManeuver = std::move(*solver);
  t.optimalManeuver = std::move(*best);
  return true;
}

constexpr char kHex[] = "0123456789abcdef";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::filesystem::path partialFileName(const std::filesystem::path& out) {
  std::filesystem::path p = out;
  p += ".partial";
  return p;
}

std::string partialHeader(const BatchJob& job) {
  std::string h = "quadrelle batch: finished cubes, ";
  h += job.optimal ? "--optimal" : "--stop-at " + std::to_string(job.options.stopAt.load());
  if (job.centerTwists) h += " --center-twists";
  return h;
}

std::string cubeKey(const ListEntry& entry) {
  std::string key = faceletLine(entry.facelets);
  if (entry.centerTwistMode) {
    key += "centres ";
    for (const uint8_t t : entry.centerTwists) key += static_cast<char>('0' + t % 10);
  }
  return key;
}

std::string resultRecord(int index, const ListEntry& entry) {
  return std::to_string(index) + '\t' + escaped(cubeKey(entry)) + '\t' + textsFields(entry) + '\n';
}

BatchResult parseResultRecord(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  const auto f = fields(line);
  BatchResult r;
  const auto index = f.size() == 7 ? number(f[0], 0, 999999999) : std::nullopt;
  auto cube = f.size() == 7 ? unescaped(f[1]) : std::nullopt;
  if (!index || !cube || !readTexts(f, 2, r.texts)) throw ResumeError("it is no record");
  r.index = *index;
  r.cube = std::move(*cube);
  return r;
}

void applyResult(const BatchResult& result, ListEntry& entry) {
  entry.solverManeuver = result.texts.solverManeuver;
  entry.optimalManeuver = result.texts.optimalManeuver;
  entry.twoPhaseLength = result.texts.twoPhaseLength;
  entry.optimalLength = result.texts.optimalLength;
  entry.optimal = result.texts.optimal;
}

std::map<int, BatchResult> readResumeFile(const std::filesystem::path& file,
                                          const std::string& header, const CubeList& list) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw FileError(fileErrorText("open", file, "it is a folder"));
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError(fileErrorText("open", file, std::strerror(errno)));
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw FileError(fileErrorText("read", file, std::strerror(errno)));
  const std::string text = buffer.str();

  const std::string where = file.string() + ": ";
  const size_t firstEnd = text.find('\n');
  if (firstEnd == std::string::npos || text.substr(0, firstEnd) != header) {
    const std::string first = text.substr(0, std::min(firstEnd, size_t{200}));
    if (first.rfind("quadrelle batch: finished cubes, ", 0) == 0)
      throw ResumeError(where + "it holds the results of a batch with other options (\"" + first +
                        "\"); this run needs \"" + header + "\"");
    throw ResumeError(where + "this is no file of finished cubes of quadrelle batch");
  }

  std::map<int, BatchResult> results;
  size_t at = firstEnd + 1;
  int lineNumber = 1;
  while (at < text.size()) {
    ++lineNumber;
    const size_t end = text.find('\n', at);
    // A run that was killed may have left half a record at the end: that cube is solved again.
    if (end == std::string::npos) break;
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    const std::string here = where + "line " + std::to_string(lineNumber) + ": ";
    BatchResult r;
    try {
      r = parseResultRecord(line);
    } catch (const ResumeError& e) {
      throw ResumeError(here + e.what());
    }
    if (r.index >= list.count())
      throw ResumeError(here + "cube " + std::to_string(r.index + 1) +
                        " is not in the list, which has " + std::to_string(list.count()) +
                        " cubes");
    if (r.cube != cubeKey(list.entry(r.index)))
      throw ResumeError(here + "cube " + std::to_string(r.index + 1) +
                        " is another cube than the list's cube " + std::to_string(r.index + 1));
    if (results.count(r.index))
      throw ResumeError(here + "cube " + std::to_string(r.index + 1) + " is there twice");
    // The maneuvers a record claims are checked here, where its line is known: found at the
    // end of the run, a wrong one would look like a fault of the solver's tables.
    ListEntry claimed = list.entry(r.index);
    applyResult(r, claimed);
    const bool solverClaimed = claimed.twoPhaseLength < 31;
    for (const std::string* maneuver :
         {solverClaimed ? &claimed.solverManeuver : nullptr,
          isProvenOptimal(claimed) ? &claimed.optimalManeuver : nullptr})
      if (maneuver && !maneuverSolves(claimed, *maneuver))
        throw ResumeRecordDoesNotSolve(
            here + "cube " + std::to_string(r.index + 1) + ": the maneuver \"" +
            std::string(trimmed(*maneuver)) +
            "\" of this record does not solve the cube; the file is damaged: remove the line "
            "(the cube is then solved again) or run without --resume");
    results.emplace(r.index, std::move(r));
  }
  return results;
}

std::string entryMessage(int index, const ListEntry& entry) {
  std::string m = std::to_string(index) + '\t';
  for (const uint8_t f : entry.facelets) {
    m += kHex[f >> 4];
    m += kHex[f & 15];
  }
  m += '\t';
  for (const uint8_t t : entry.centerTwists) m += static_cast<char>('0' + t % 10);
  m += '\t';
  m += entry.centerTwistMode ? '1' : '0';
  m += '\t' + escaped(entry.name) + '\t' + textsFields(entry);
  return m;
}

ListEntry entryFromMessage(std::string_view message, int& index) {
  const auto f = fields(message);
  const auto bad = [] { return std::runtime_error("a cube message that is none"); };
  if (f.size() != 10 || f[1].size() != 2 * kFacelets || f[2].size() != 6) throw bad();
  const auto i = number(f[0], 0, 999999999);
  const auto mode = number(f[3], 0, 1);
  auto name = unescaped(f[4]);
  if (!i || !mode || !name) throw bad();
  ListEntry e;
  for (int k = 0; k < kFacelets; ++k) {
    const int hi = hexDigit(f[1][2 * k]), lo = hexDigit(f[1][2 * k + 1]);
    if (hi < 0 || lo < 0) throw bad();
    e.facelets[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  for (int k = 0; k < 6; ++k) {
    const auto t = number(f[2].substr(k, 1), 0, 9);
    if (!t) throw bad();
    e.centerTwists[k] = static_cast<uint8_t>(*t);
  }
  e.centerTwistMode = static_cast<uint8_t>(*mode);
  e.name = std::move(*name);
  if (!readTexts(f, 5, e)) throw bad();
  index = *i;
  return e;
}

}  // namespace qd::cli
