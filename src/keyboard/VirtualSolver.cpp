#include "keyboard/VirtualSolver.h"

#include <exception>
#include <utility>

#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "keyboard/KeySender.h"
#include "keyboard/KeyboardOutput.h"
#include "platform/Ui.h"

namespace qd {

namespace {
// The faces are scanned B, L, F, R, U, D; "a" and "y" turn the whole virtual cube so that the
// next face looks at the camera.
using A = VirtualSolver::Step::Action;
}  // namespace

const std::array<VirtualSolver::Step, VirtualSolver::kSteps> VirtualSolver::kStepTable = {{
    {A::ScanAndType, "aaa", 600},
    {A::ScanAndType, "aaa", 0},
    {A::ScanAndType, "aaa", 0},
    {A::ScanAndType, "yyy", 0},
    {A::ScanAndType, "yy", 0},
    {A::ScanAndType, "yyya", 100},
    {A::Solve, "", 2400},
    {A::TypeSolution, "", -1},
}};

VirtualSolver::VirtualSolver(MainLoop& loop, Ui& ui, VirtualSolverHooks hooks)
    : loop_(loop), ui_(ui), hooks_(std::move(hooks)) {}

VirtualSolver::~VirtualSolver() { stop(); }

void VirtualSolver::revealButton() {
  if (buttonVisible_) return;
  buttonVisible_ = true;
  if (changed) changed();
}

void VirtualSolver::stop() {
  if (timer_ != 0) loop_.stopTimer(timer_);
  timer_ = 0;
}

void VirtualSolver::setInterval(int ms) {
  interval_ = ms;
  // A new interval counts from now, as for a timer that is switched off and on.
  if (timer_ != 0) {
    loop_.stopTimer(timer_);
    timer_ = loop_.startTimer(interval_, [this] { StepTimerTimer(); });
  }
}

void VirtualSolver::BVirtualSolverClick() {
  const std::string why =
      keyboard_ ? keyboard_->sender().unavailableReason() : std::string("No keyboard output.");
  if (!why.empty()) {
    ui_.messageBox(why, "Error", MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  if (hooks_.setScanFace) hooks_.setScanFace(static_cast<int>(Face::B));
  stop();
  step_ = 0;
  interval_ = kStartIntervalMs;
  timer_ = loop_.startTimer(interval_, [this] { StepTimerTimer(); });
}

void VirtualSolver::typeKeys(std::string_view keys, int delay) {
  // Every key here is in the table; the result only reports keys that are not.
  if (keyboard_) (void)keyboard_->TypeText(keys, delay);
}

void VirtualSolver::StepTimerTimer() {
  if (step_ < 0 || step_ >= kSteps) {
    stop();
    return;
  }
  // The counter moves on before the step runs: typing handles pending events, and a timer
  // event among them then takes the next step instead of repeating this one.
  const Step& s = kStepTable[step_++];
  if (s.nextIntervalMs < 0) stop();
  try {
    runStep(s);
  } catch (const std::exception& e) {
    // A timer event has nobody to hand a failure to: the steps end and the user is told.
    stop();
    ui_.messageBox(std::string(kCaption) + ": " + e.what(), "Error", MsgIcon::Error,
                   MsgButtons::Ok);
    return;
  }
  if (s.nextIntervalMs > 0) setInterval(s.nextIntervalMs);
}

void VirtualSolver::runStep(const Step& s) {
  switch (s.action) {
    case A::ScanAndType:
      if (hooks_.scan) hooks_.scan();
      typeKeys(s.keys, 1);
      break;
    case A::Solve:
      if (hooks_.solveScannedCube) hooks_.solveScannedCube();
      loop_.processPendingMessages();
      break;
    case A::TypeSolution:
      if (hooks_.lastSolverManeuver) {
        if (const auto maneuver = hooks_.lastSolverManeuver())
          typeKeys(keyboardLetters(*maneuver), 2);
      }
      break;
  }
}

}  // namespace qd
