/*
 * Turns a progress number from an optimal search thread into a log line and a status text for the
 * entry that runs it. handleOptimalProgress finds the entry through threadOf, applyOptimalProgress
 * changes its texts, and the returned outcome decides whether the search is stopped or the list
 * repainted. The text "Status:" in optimalManeuver acts as the switch: once a maneuver has
 * replaced it, later messages are ignored.
 */
#include "control/OptimalProgress.h"

#include <cstdio>
#include <stdexcept>

#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/Ui.h"
#include "search/ProgressPayload.h"

namespace qd {

namespace {

constexpr int kFirstLoggedDepth = 9;
constexpr double kSecondsPerDay = 86400.0;

// The length in the comment of a two-phase maneuver, e.g. 18 in "... (18f)"; nullopt when the
// text has no comment. std::invalid_argument when the comment holds no number.
std::optional<int> commentLength(const std::string& maneuver) {
  const size_t open = maneuver.find('(');
  const size_t close = maneuver.find(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  std::string number = close > open ? maneuver.substr(open + 1, close - open - 1) : std::string();
  // Drops the metric letter, so "(18f)" yields "18"; a comment without the letter, "(18)", keeps
  // both digits.
  if (maneuver.find("q)") != std::string::npos || maneuver.find("f)") != std::string::npos) {
    if (!number.empty()) number.pop_back();
  }
  size_t start = 0;
  while (start < number.size() && number[start] == ' ') ++start;
  size_t end = start;
  if (end < number.size() && (number[end] == '-' || number[end] == '+')) ++end;
  const size_t digits = end;
  while (end < number.size() && number[end] >= '0' && number[end] <= '9') ++end;
  // At most nine digits are let through, which keeps the value within the range of int for stoi.
  // An empty comment or leftover characters, as in "18x", are refused here too.
  if (end == digits || end != number.size() || end - digits > 9)
    throw std::invalid_argument("'" + number + "' is not a valid integer value");
  return std::stoi(number.substr(start));
}

}  // namespace

// Pads to two digits, so 9 gives "depth 09: ". applyOptimalProgress searches the log for this
// exact text, so a change of format also affects its test for duplicates.
std::string depthLabel(int length) {
  char text[32];
  std::snprintf(text, sizeof text, "depth %2.2d: ", length);
  return text;
}

ProgressOutcome applyOptimalProgress(ListEntry& entry, int n, const OptimalThreadView& thread,
                                     double nowDays) {
  if (entry.optimalManeuver.find("Status:") == std::string::npos || n < kFirstLoggedDepth)
    return ProgressOutcome::Ignored;
  const OptimalProgressPayload progress = OptimalProgressPayload::decode(n);
  // With n = 12 the search has begun length 12, so length 11 is logged; n = 117 is a solution of
  // 18 moves and logs 18 itself.
  const bool solution = progress.isSolution();
  // A length now searched logs the one just finished.
  const int length = solution ? progress.length : progress.length - 1;
  const std::string label = depthLabel(length);
  // A length already in the log is not logged again, but the status text below is still brought up
  // to date.
  if (entry.searchLog.find(label) == std::string::npos) {
    if (entry.searchLog.empty()) {
      entry.searchLog = "Pruning Table Start Values: " + std::to_string(thread.startDistances[0]) +
                        " " + std::to_string(thread.startDistances[1]) + " " +
                        std::to_string(thread.startDistances[2]);
    }
    char seconds[64];
    // The times are in days, and stopped time is taken off: 0.001 days of running shows as 86.4 s.
    std::snprintf(seconds, sizeof seconds, "%3.1f s ",
                  (nowDays - entry.startTime - entry.stoppedTotal) * kSecondsPerDay);
    entry.searchLog += "\r" + label + seconds + " nodes: " + std::to_string(thread.nodesAtDepth);
  }
  if (solution) return ProgressOutcome::Logged;

  // Reaching length n means the shorter lengths are finished, so an 18-move two-phase maneuver is
  // proven optimal at n = 18. The star goes before the last character: "(18f)" becomes "(18f*)".
  if (const auto twoPhase = commentLength(entry.solverManeuver); twoPhase && n >= *twoPhase) {
    std::string proven = entry.solverManeuver;
    proven.insert(proven.size() - 1, "*");
    entry.optimalManeuver = proven;
    return ProgressOutcome::ProvenByTwoPhase;
  }
  entry.optimalManeuver = "Status: Searching depth " + std::to_string(n) + "...";
  return ProgressOutcome::Searching;
}

// The loop does not end at the first match, so several entries with the same thread are all
// served.
void handleOptimalProgress(CubeList& list, OptimalThreads& threads, intptr_t thread, int n) {
  const int record = OptimalProgressPayload::decode(n).record();
  for (int i = 0; i < list.count(); ++i) {
    ListEntry& entry = list.entry(i);
    const auto view = threads.threadOf(entry, thread, record);
    if (!view) continue;
    ProgressOutcome outcome;
    try {
      outcome = applyOptimalProgress(entry, n, *view, list.clock());
    } catch (const std::invalid_argument& e) {
      list.ui().messageBox(e.what(), "Error", MsgIcon::Error, MsgButtons::Ok);
      return;
    }
    if (outcome == ProgressOutcome::ProvenByTwoPhase) threads.stopOptimal(entry);
    if (outcome == ProgressOutcome::Searching) list.display().repaint();
  }
}

}  // namespace qd
