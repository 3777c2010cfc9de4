#include "incomplete/IncompleteWindow.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>

#include "cube/CubiCube.h"
#include "cube/FaceCube.h"
#include "cube/Notation.h"
#include "incomplete/IncompLines.h"
#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/MainLoop.h"
#include "platform/Ui.h"

namespace qd {

namespace {

// The bits of each centre in centerCheckMask, by face number.
constexpr uint16_t kCenterBits[6] = {3072, 768, 192, 48, 12, 3};

}  // namespace

IncompleteWindow::IncompleteWindow(CubeList& list, Ui& ui, MainLoop& loop)
    : list_(list), ui_(ui), loop_(loop) {}

// The search's callbacks hold this object's address, so the thread must have ended before the
// members go.
IncompleteWindow::~IncompleteWindow() {
  if (search_) {
    search_->terminate();
    waitForSearch();
  }
}

void IncompleteWindow::notify() {
  if (changed) changed();
}

void IncompleteWindow::append(std::string line) {
  ManInfo.push_back(std::move(line));
  notify();
}

IncompOptions IncompleteWindow::optionValues(bool centerTwistMode) const {
  IncompOptions o;
  // U and R are left out, so a tick there would have no effect.
  for (const int f : {F, D, L, B}) {
    o.outputExcluded[f] = faceFilter[f];
    // With rotation allowed the search may use the excluded faces, and solutionLines sorts the
    // results out afterwards.
    o.searchExcluded[f] = faceFilter[f] && !IniRot;
    o.anyFaceExcluded = o.anyFaceExcluded || faceFilter[f];
  }
  o.initialRotation = IniRot;
  o.centerTwistsCount = centerTwistMode;
  // The six bit pairs add up to 4095. They do not overlap, so subtracting clears exactly one pair:
  // ignoring face 5 gives 4095 - 3 = 4092.
  o.centerCheckMask = 4095;
  for (int f = 0; f < 6; ++f)
    if (twistIgnore[f])
      o.centerCheckMask = static_cast<uint16_t>(o.centerCheckMask - kCenterBits[f]);
  return o;
}

void IncompleteWindow::StartIncompleteSearch(const FaceletCube& editor) {
  if (running_) {
    ui_.messageBox("Stop the running search first!", "Facelet Editor", MsgIcon::Warning,
                   MsgButtons::Ok);
    return;
  }
  const CubiCube cube(editor);
  twistBoxesEnabled = cube.centerTwistMode != 0;
  visible = true;
  notify();

  std::unique_ptr<IncompSearch> search;
  try {
    search = std::make_unique<IncompSearch>(cube, loop_);
  } catch (const std::exception& e) {
    ui_.messageBox(std::string("The search could not be started: ") + e.what(), "Error",
                   MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  search->searcher.options = optionValues(cube.centerTwistMode != 0);
  search->searcher.threads = std::max(1, searchThreads);
  options_ = search->searcher.options;
  search->reports.solution = [this](const IncompSolution& moves, bool first) {
    ReportSolution(moves, first);
  };
  search->reports.progress = [this](const std::string& line) { ReportProgress(line); };
  search->reports.ended = [this](const std::string& why) { endReason_ = why; };
  search->setOnTerminate([this](Thread&) { IncompleteSearchDone(); });
  search->setFreeOnTerminate(true);
  endReason_.clear();

  running_ = true;
  clearEnabled = false;
  stopEnabled = true;
  append(accelModeText(search->searcher.accelMode()));
  append("computation started...");
  append("");
  search_ = search.release();
  search_->resume();
}

int IncompleteWindow::defaultSearchThreads() {
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// A report already on its way when the user stopped the search or closed the window is
// dropped: nothing is shown after the stop.
bool IncompleteWindow::stopRequested() const { return !search_ || search_->terminated(); }

void IncompleteWindow::ReportSolution(const IncompSolution& moves, bool firstLength) {
  if (stopRequested()) return;
  for (std::string& line : solutionLines(moves, firstLength, options_)) ManInfo.push_back(line);
  notify();
}

void IncompleteWindow::ReportProgress(const std::string& line) {
  if (stopRequested()) return;
  ManInfo.push_back(line);
  ManInfo.push_back("");
  notify();
}

void IncompleteWindow::IncompleteSearchDone() {
  running_ = false;
  // The loop in waitForSearch ends once this is null.
  search_ = nullptr;
  if (!endReason_.empty()) {
    // The search ended by itself: say why, and let the user clear the window.
    ManInfo.push_back("");
    ManInfo.push_back(endReason_);
    ManInfo.push_back("");
    stopEnabled = false;
    clearEnabled = true;
  } else if (!stopEnabled) {
    // Reached after BStopClick. FormClose leaves stopEnabled as it is, so closing the window alone
    // adds no such line.
    ManInfo.push_back("");
    ManInfo.push_back("computation stopped.");
    ManInfo.push_back("");
  }
  notify();
}

void IncompleteWindow::BStopClick() {
  stopEnabled = false;
  clearEnabled = true;
  if (search_) search_->terminate();
  notify();
}

void IncompleteWindow::BClearClick() {
  ManInfo.clear();
  notify();
}

int IncompleteWindow::BAddClick() {
  const std::vector<std::string> lines = ManInfo;  // reports may arrive meanwhile
  // Thousands of lines are common: the list is redrawn once at the end, and every cube is
  // added even when it is isomorphic to another.
  struct Restore {
    CubeList& list;
    bool check;
    ~Restore() {
      list.isomorphismCheck = check;
      list.releaseDisplay();
    }
  } restore{list_, list_.isomorphismCheck};
  // The restore object already exists, so the display is released even when reading or adding a
  // line throws.
  list_.holdDisplay();
  list_.isomorphismCheck = false;
  int added = 0;
  for (const std::string& line : lines) {
    if (!isSolutionLine(line)) continue;
    // The line is read twice: the text taken from the first reading is the input of the second.
    const ManeuverLine first = readManeuverLine(line);
    const std::string& inverted =
        first.optimalManeuver.starts_with("Status:") ? first.solverManeuver : first.optimalManeuver;
    const ListEntry entry(readManeuverLine(inverted));
    if (list_.AddCube(entry, true, false, false, 0, false)) ++added;
  }
  return added;
}

void IncompleteWindow::FormClose() {
  if (running_ && search_) {
    // This only asks the thread to end and does not wait for it; the end handler still follows.
    search_->terminate();
    clearEnabled = true;
  }
  ManInfo.clear();
  visible = false;
  notify();
}

void IncompleteWindow::waitForSearch() {
  if (!search_) return;
  search_->waitFor();
  // The end handler is queued on the loop; it frees the thread object.
  while (search_) loop_.processPendingMessages();
}

}  // namespace qd
