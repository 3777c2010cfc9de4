#include "control/RunSetup.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "cube/CubeDefs.h"
#include "list/CubeList.h"
#include "list/EntrySearch.h"
#include "list/SearchDrivers.h"
#include "platform/Messages.h"
#include "platform/Ui.h"

namespace qd {

namespace {

constexpr char kErrorTitle[] = "Error";

bool unproven(const ListEntry& e) { return e.optimalManeuver.find('*') == std::string::npos; }

void showError(Ui& ui, const std::string& text) {
  ui.messageBox(text, kErrorTitle, MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace

StartSelectedResult StartSearchForSelected(CubeList& list, bool optimal, int lengthTag) {
  StartSelectedResult result;
  Ui& ui = list.ui();
  for (int i = 0; i < list.count(); ++i) {
    if (list.entry(i).selected && list.entry(i).running) {
      showError(ui, std::string(messageText(Message::kSearchAlreadyRunning)));
      result.outcome = StartSelectedOutcome::AlreadyRunning;
      return result;
    }
  }
  const int threshold = lengthTag + 1;
  std::vector<int> candidates;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (e.selected && !e.running && unproven(e) && e.twoPhaseLength >= threshold)
      candidates.push_back(i);
  }
  if (candidates.size() > static_cast<size_t>(kMaxSelectedSearches)) {
    showError(ui, std::string(messageText(Message::kTooManySearches)));
    result.outcome = StartSelectedOutcome::TooMany;
    return result;
  }
  if (candidates.empty()) return result;

  // std::logic_error when no solver is connected. Several optimal searches share the cores.
  const SeveralOptimalSearches several(list.drivers(), candidates.size() > 1);
  const Solver solver = optimal ? Solver::Optimal : Solver::TwoPhase;
  for (const int i : candidates) {
    try {
      if (startEntrySearch(list, i, solver) == EntryStart::Exhausted) continue;
    } catch (const std::exception& ex) {
      result.failures.push_back("Cube " + std::to_string(i + 1) + ": " + ex.what());
      continue;
    }
    ++result.started;
  }
  if (!result.failures.empty()) {
    std::string text = "Some searches could not be started:";
    for (const std::string& f : result.failures) text += "\n" + f;
    showError(ui, text);
  }
  return result;
}

void StopSearchForSelectedCubes(CubeList& list) {
  if (!list.searchDriversConnected()) return;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (e.running && e.selected) stopEntrySearch(list, i);
  }
}

StartSelectedResult StartManSetupForm::OKClick() {
  const StartSelectedResult result = StartSearchForSelected(list_, optimalChecked, lengthTag);
  visible = false;
  return result;
}

void StartManSetupForm::setLengthButton(int tag) {
  if (std::find(kLengthButtons.begin(), kLengthButtons.end(), tag) == kLengthButtons.end())
    throw std::out_of_range("no length button has the tag " + std::to_string(tag));
  lengthTag = tag;
}

}  // namespace qd
