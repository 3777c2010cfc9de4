/*
 * Holds what the pattern page shows and runs one search at a time on it. Painting and the check
 * boxes change the cells and the allowed faces; a click on the run button copies them into a
 * PatternSet for a PatSearch. The cubes come back through addFound into the list, and
 * PatSearchDone drops the worker at the end. A non-null search_ is what counts as running, so it
 * changes before notify tells the page.
 */
#include "patterns/PatternEditor.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "cube/FaceCube.h"
#include "list/CubeList.h"
#include "patterns/PatSearch.h"

namespace qd {

namespace {

// Indexed by type - 1. The lowest byte is red, so blue is 0xFF0000.
constexpr uint32_t kTypeColors[kPatternTypes] = {
    0x0000FF,  // red
    0x00FFFF,  // yellow
    0x00FF00,  // lime
    0xFF0000,  // blue
    0xFFFFFF,  // white
    0x808080,  // gray
};

}  // namespace

PatternEditor::PatternEditor(CubeList& list, MainLoop& loop, const ColorScheme& colors)
    : list_(list), loop_(loop), colors_(colors) {
  // shown_ stays 0: a fresh cell counts as the empty type but shows the free colour.
  for (PatternCells& c : cells_) c.fill(kEmptyPatternType);
  for (auto& face : allowed_) face.fill(true);
  all_.fill(CheckState::Checked);
}

PatternEditor::~PatternEditor() {
  // The page goes first; the search's end must not reach it.
  changed = nullptr;
  cubeAdded = nullptr;
  searchFailed = nullptr;
  stopAndWait();
}

uint32_t PatternEditor::typeColor(int type) {
  if (type < 1 || type > kPatternTypes)
    throw std::out_of_range("no pattern type " + std::to_string(type));
  return kTypeColors[type - 1];
}

void PatternEditor::PatShapeMouseDown(int type) {
  typeColor(type);  // refuses a type that does not exist
  selectedType_ = type;
}

void PatternEditor::PatCellMouseDown(int box, int cell) {
  cells_.at(box).at(cell) = static_cast<uint8_t>(selectedType_);
  shown_[box][cell] = static_cast<uint8_t>(selectedType_);
}

void PatternEditor::PatClearClick() {
  for (PatternCells& c : cells_) c.fill(kEmptyPatternType);
  for (auto& s : shown_) s.fill(kEmptyPatternType);
}

uint32_t PatternEditor::cellColor(int box, int cell) const {
  const uint8_t shown = shown_.at(box).at(cell);
  return shown == 0 ? colors_[kFreeColorIndex] : typeColor(shown);
}

void PatternEditor::CheckBoxOnClick(int face, int box, bool checked) {
  allowed_.at(face).at(box) = checked;
  int count = 0;
  for (const auto& f : allowed_) count += f[box] ? 1 : 0;
  // Of the six faces, none gives Unchecked, all six give Checked and 1 to 5 give Grayed.
  all_[box] = count == 0   ? CheckState::Unchecked
              : count == 6 ? CheckState::Checked
                           : CheckState::Grayed;
}

void PatternEditor::setAll(int box, bool on) {
  for (auto& f : allowed_) f[box] = on;
  all_[box] = on ? CheckState::Checked : CheckState::Unchecked;
}

void PatternEditor::CheckBoxAOnClick(int box, CheckState state) {
  all_.at(box) = state;
  switch (state) {
    case CheckState::Unchecked:
      setAll(box, false);
      break;
    case CheckState::Checked:
      setAll(box, true);
      break;
    case CheckState::Grayed: {
      // Grayed is what a click on an unchecked box gives; with no face to show, it means all.
      bool any = false;
      for (const auto& f : allowed_) any = any || f[box];
      if (!any) setAll(box, true);
      break;
    }
  }
}

PatternSet PatternEditor::patternSet() const {
  PatternSet set;
  set.cells = cells_;
  set.allowed = allowed_;
  set.continuous = continuous;
  return set;
}

int PatternEditor::progress() const { return search_ ? search_->enumerator().progress() : 0; }

void PatternEditor::RunPatButtonClick() {
  // This only asks: search_ stays set until PatSearchDone, so the page goes on showing a running
  // search and a further click just asks again.
  if (search_) {
    search_->terminate();
    return;
  }
  // An empty box matches nothing on purpose: it is switched off, and stays so after the search.
  for (int box = 0; box < kPatternBoxes; ++box) {
    PatternSet probe;
    probe.cells = cells_;
    if (probe.boxEmpty(box)) setAll(box, false);
  }
  cubesAdded_ = 0;
  // patternSet is called after the loop above, so boxes just switched off are left out. If a face
  // has no box left, the search ends without a cube.
  search_ = std::make_unique<PatSearch>(loop_, patternSet(),
                                        [this](const FaceletCube& cube) { addFound(cube); });
  // Set before the worker is resumed, so even a search that ends at once is reported.
  search_->setOnTerminate([this](Thread& t) { PatSearchDone(t); });
  search_->resume();
  notify();
}

void PatternEditor::addFound(const FaceletCube& cube) {
  // A full list is not cleaned up for the web server while a search fills it.
  std::function<void(CubeList&)> cleanup = std::exchange(list_.webServerCleanup, nullptr);
  bool added = false;
  try {
    added = list_.AddCube(cube, false, findGenerators, false, 0, false);
  } catch (...) {
    list_.webServerCleanup = std::move(cleanup);
    throw;
  }
  // Put back before the page is told, so a throwing cubeAdded cannot leave the list without its
  // clean-up.
  list_.webServerCleanup = std::move(cleanup);
  if (!added) return;
  ++cubesAdded_;
  if (cubeAdded) cubeAdded();
}

void PatternEditor::PatSearchDone(Thread& thread) {
  // Copied first: thread is the object that search_ owns, and the reset destroys it.
  const std::string failure = thread.fatalText();
  search_.reset();
  notify();
  if (!failure.empty() && searchFailed) searchFailed("The pattern search stopped: " + failure);
}

void PatternEditor::stopAndWait() {
  if (!search_) return;
  // Unlike the button this waits, so no search is left when the call returns.
  search_->terminateAndWait();
  search_.reset();
  notify();
}

}  // namespace qd
