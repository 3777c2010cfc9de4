// The logic of the window "Maneuver Window (incomplete cubes)" (TIncomplete): it starts, shows
// and stops the incomplete-cube search, holds the output lines, and adds solution lines to the
// cube list. The Qt view shows this state and forwards the user's clicks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "search/IncompSearch.h"

namespace qd {

class CubeList;
class FaceletCube;
class MainLoop;
class Ui;

class IncompleteWindow {
 public:
  static constexpr const char* kCaption = "Maneuver Window (incomplete cubes)";

  IncompleteWindow(CubeList& list, Ui& ui, MainLoop& loop);
  ~IncompleteWindow();
  IncompleteWindow(const IncompleteWindow&) = delete;
  IncompleteWindow& operator=(const IncompleteWindow&) = delete;

  // ---- components ----
  std::vector<std::string> ManInfo;  // the output lines
  bool stopEnabled = false;          // BStop, "Stop Search"
  bool clearEnabled = true;          // BClear, "Clear Window"
  // "Faces to Exclude": F, D, L, B by face number (U and R are never excluded).
  std::array<bool, 6> faceFilter{};
  bool IniRot = false;  // "Allow Initial Cube Rotation"
  // "Center Twists to Ignore", by face number.
  std::array<bool, 6> twistIgnore{};
  bool twistBoxesEnabled = false;
  bool visible = false;
  // Threads of the search, one per core unless told otherwise (the listing is the same).
  int searchThreads = defaultSearchThreads();
  static int defaultSearchThreads();

  // Told after every change of the state above.
  std::function<void()> changed;

  bool running() const { return running_; }

  // The facelet editor's add buttons with a cube that has stickers without colour.
  void StartIncompleteSearch(const FaceletCube& editor);
  void BStopClick();
  void BClearClick();
  // Returns the number of cubes added.
  int BAddClick();
  void FormClose();

  // The option values the search gets from the boxes as they are now.
  IncompOptions optionValues(bool centerTwistMode) const;

  // Waits until the search thread has ended and its end handler ran (for closing the program
  // and for tests).
  void waitForSearch();

 private:
  void append(std::string line);
  void notify();
  void ReportSolution(const IncompSolution& moves, bool firstLength);
  void ReportProgress(const std::string& line);
  void IncompleteSearchDone();
  bool stopRequested() const;

  CubeList& list_;
  Ui& ui_;
  MainLoop& loop_;
  bool running_ = false;
  IncompSearch* search_ = nullptr;  // frees itself when it ends
  IncompOptions options_;
  std::string endReason_;
};

}  // namespace qd
