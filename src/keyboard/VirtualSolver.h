// "Virtual Cube Solver": solves the on-screen cube of another program that shows it to the web
// cam and turns it by keys. The step timer scans the six faces, turning the virtual cube with
// "a" and "y" between the scans, solves the scanned cube and types the solution as the virtual
// cube's move keys. The button stays hidden until Ctrl+Alt+R. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/MainLoop.h"

namespace qd {

class KeyboardOutput;
class Ui;

struct VirtualSolverHooks {
  // Makes `face` the current face to scan.
  std::function<void(int face)> setScanFace;
  // "Scan" of the web cam page.
  std::function<void()> scan;
  // "Solve Scanned Cube" without a sender: its messages go to the scanner's status only.
  std::function<void()> solveScannedCube;
  // The solving maneuver of the list's last entry; none when the list is empty.
  std::function<std::optional<std::string>()> lastSolverManeuver;
};

class VirtualSolver {
 public:
  static constexpr std::string_view kCaption = "Virtual Cube Solver";
  static constexpr int kStartIntervalMs = 2000;
  static constexpr int kSteps = 8;

  // What one timer event does, and the timer's interval afterwards.
  struct Step {
    enum class Action { ScanAndType, Solve, TypeSolution } action;
    std::string_view keys;  // typed after the scan
    int nextIntervalMs;     // 0: unchanged; -1: the timer stops first
  };
  static const std::array<Step, kSteps> kStepTable;

  VirtualSolver(MainLoop& loop, Ui& ui, VirtualSolverHooks hooks);
  ~VirtualSolver();
  VirtualSolver(const VirtualSolver&) = delete;
  VirtualSolver& operator=(const VirtualSolver&) = delete;

  // The keys go through `keyboard`; null while the program has none.
  void setKeyboard(KeyboardOutput* keyboard) { keyboard_ = keyboard; }

  // The button's click: B is the face to scan, the steps start from 0 in 2 seconds. Says why
  // and starts nothing when no keys can be typed.
  void BVirtualSolverClick();
  // One event of the step timer.
  void StepTimerTimer();
  // Stops the steps where they are (the program closes).
  void stop();

  // Ctrl+Alt+R in the main window: the button shows, for the rest of the run.
  void revealButton();
  bool buttonVisible() const { return buttonVisible_; }

  int step() const { return step_; }
  bool timerEnabled() const { return timer_ != 0; }
  int timerInterval() const { return interval_; }

  // Told when the button's visibility changes.
  std::function<void()> changed;

 private:
  void setInterval(int ms);
  void runStep(const Step& step);
  void typeKeys(std::string_view keys, int delay);

  MainLoop& loop_;
  Ui& ui_;
  VirtualSolverHooks hooks_;
  KeyboardOutput* keyboard_ = nullptr;
  bool buttonVisible_ = false;
  int step_ = 0;
  int interval_ = kStartIntervalMs;
  MainLoop::TimerId timer_ = 0;
};

}  // namespace qd
