// The "Pattern Editor" page without its widgets: five boxes of nine pattern cells, the six
// pattern types to paint them with, on which faces each pattern may appear (six face boxes and
// a three-state "All" box per pattern), "Continuous", "Find Generators", "Clear Patterns" and
// the search that "Start Search" runs and "Stop Search" ends. The page shows this state and
// forwards its clicks here. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "patterns/PatternSet.h"

namespace qd {

class CubeList;
class FaceletCube;
class MainLoop;
class PatSearch;
class Thread;

// The states of a three-state check box.
enum class CheckState : uint8_t { Unchecked, Checked, Grayed };

inline constexpr char kStartSearch[] = "Start Search";
inline constexpr char kStopSearch[] = "Stop Search";

class PatternEditor {
 public:
  PatternEditor(CubeList& list, MainLoop& loop);
  PatternEditor(const PatternEditor&) = delete;
  PatternEditor& operator=(const PatternEditor&) = delete;
  // A search still running is stopped first.
  ~PatternEditor();

  // The colour of pattern type 1..6 (red, yellow, lime, blue, white, gray) as 0x00BBGGRR.
  static uint32_t typeColor(int type);

  // ---- painting ----
  // A type shape: its type becomes the selected one ("Selected Type").
  void PatShapeMouseDown(int type);
  // A cell of box 0..4: it takes the selected type.
  void PatCellMouseDown(int box, int cell);
  // "Clear Patterns": every cell gets type 6.
  void PatClearClick();
  int selectedType() const { return selectedType_; }
  int cellType(int box, int cell) const { return cells_[box][cell]; }
  // What the cell shows: the free colour of the colour scheme until it is first painted or
  // cleared, then the colour of its type.
  uint32_t cellColor(int box, int cell) const;

  // ---- where each pattern may appear ----
  // A face box of box 0..4 was clicked to `checked`; the box's "All" follows the count.
  void CheckBoxOnClick(int face, int box, bool checked);
  // The "All" box of box 0..4 was clicked to `state`; the face boxes follow.
  void CheckBoxAOnClick(int box, CheckState state);
  bool faceChecked(int face, int box) const { return allowed_[face][box]; }
  CheckState allState(int box) const { return all_[box]; }

  // ---- options ----
  bool continuous = false;      // "Continuous"
  bool findGenerators = false;  // "Find Generators"

  // ---- the search ----
  // "Start Search" starts the search; while it runs the button reads "Stop Search" and asks it
  // to stop.
  void RunPatButtonClick();
  bool running() const { return search_ != nullptr; }
  std::string runButtonCaption() const { return running() ? kStopSearch : kStartSearch; }
  // "Continuous", "Clear Patterns", the face boxes and the "All" boxes cannot change while the
  // search reads them.
  bool patternControlsEnabled() const { return !running(); }
  // The search as the controls describe it now.
  PatternSet patternSet() const;
  // Stops a running search and waits for its end (the window closes).
  void stopAndWait();
  // Cubes the running or last search added to the list.
  int cubesAdded() const { return cubesAdded_; }
  // The worker's progress, 0 .. PatternEnumerator::kProgressSteps, while it runs.
  int progress() const;

  // ---- notifications to the page ----
  // The controls changed (a search started or ended, boxes switched off).
  std::function<void()> changed;
  // A found cube was added to the list.
  std::function<void()> cubeAdded;
  // What ended the search, when it did not end by itself (an exception in the worker).
  std::function<void(const std::string&)> searchFailed;

 private:
  void setAll(int box, bool on);
  void addFound(const FaceletCube& cube);
  void PatSearchDone(Thread& thread);
  void notify() {
    if (changed) changed();
  }

  CubeList& list_;
  MainLoop& loop_;
  int selectedType_ = 1;
  std::array<PatternCells, kPatternBoxes> cells_;
  // 0: not painted yet (shows the free colour); else the type whose colour it shows.
  std::array<std::array<uint8_t, kPatternCells>, kPatternBoxes> shown_{};
  std::array<std::array<bool, kPatternBoxes>, 6> allowed_{};
  std::array<CheckState, kPatternBoxes> all_{};
  std::unique_ptr<PatSearch> search_;
  int cubesAdded_ = 0;
};

}  // namespace qd
