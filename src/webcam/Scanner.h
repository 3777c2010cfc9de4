// The web-cam scanner's recognition state: the frame handler that measures the nine squares of
// the current face in every frame and draws its overlay, the live and scanned measurements,
// the Interactive classification with its red and orange samples, the face cycle of "Scan",
// the preview cube and the blinking of the turn pictures.
//
// SampleGrabberBuffer runs on the capture thread; everything else on the main thread. The
// state the frame handler shares with the main thread sits behind one lock, so a face's nine
// values are always copied as a consistent set.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cube/FaceCube.h"
#include "platform/MainLoop.h"
#include "webcam/ColorSamples.h"
#include "webcam/RgbFrame.h"
#include "webcam/ScanGrid.h"

namespace qd {

class Canvas;

// Per facelet (9 x face + 3 x row + column), faces U R F D L B.
struct ScanMeasurements {
  std::array<int, kFacelets> light{};  // lightness 0..240, or in Interactive mode the class
  std::array<int, kFacelets> hue{};    // 0..239
  std::array<int, kFacelets> sat{};    // 0..240
  std::array<int, kFacelets> blueRatio{};
};

enum class ScanMode { Interactive, Automatic };
// The number written on each square in Automatic mode.
enum class ShownValue { Hue, Sat, Val };
// How "Solve Scanned Cube" splits red from orange in Automatic mode.
enum class RedOrangeSplit { HueBased, ValueBased };

struct HueThresholds {
  int tOrange = 20;
  int tYellow = 60;
  int tGreen = 125;
  int tBlue = 220;
};

// The edit box's text as a threshold: the integer it holds, 0 when it holds no number.
int thresholdFromText(std::string_view text);

class Scanner {
 public:
  static constexpr int kTurnTicks = 8;
  static constexpr int kTurnIntervalMs = 100;
  static constexpr std::string_view kTooBright = "Decrease exposure or gain for optimal results!";
  static constexpr std::string_view kNeedSamples =
      "Rightclick squares to enter at least 2 red and 2 orange samples";

  // loop: where the sample counts (33884) are posted and the turn-picture timer runs; null
  // for a scanner without a window (the command line).
  explicit Scanner(MainLoop* loop);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;
  ~Scanner();

  // ---- capture thread ----
  // Measures the frame for the current face and draws the grid, the values or classes and the
  // warnings on `overlay`, which shows the same frame.
  void SampleGrabberBuffer(const RgbFrameView& frame, Canvas& overlay);

  // ---- main thread ----
  // "Scan": stores the current face and goes on to the next one of the cycle.
  void BScanClick();
  // Stores the live values of `face` as scanned, turned as "Scan" turns U and D or not at all.
  void storeFace(int face, bool turned);
  // The face buttons of "Current Face To Scan".
  void setCurrentFace(int face);
  int currentFace() const;
  // The face after `face` in the cycle B, L, F, R, U, D.
  static int nextFace(int face);
  bool faceScanned(int face) const { return scanned_[face]; }
  // "Solve Scanned Cube" is enabled.
  bool transferEnabled() const { return transferEnabled_; }
  // After "Solve Scanned Cube": the button off, no face marked scanned.
  void transferDone();

  // "Clear" of "Scan Preview": preview and scanned classes empty, face B current.
  void ClearPreviewClick();
  // "Clear" of "Number of Samples".
  void ClearSamplesClick();

  void setMode(ScanMode mode);
  ScanMode mode() const;
  void setShownValue(ShownValue value);
  void setSplit(RedOrangeSplit split) { split_ = split; }
  RedOrangeSplit split() const { return split_; }
  // index 0..3: tOrange, tYellow, tGreen, tBlue.
  void setThreshold(int index, std::string_view text);
  HueThresholds thresholds() const;

  // The keys of the capture window: "X" / "Y" widen the grid, with Ctrl they narrow it.
  void gridKey(char key, bool ctrl);
  int gridPitchX() const;
  int gridPitchY() const;

  // "Red Sample" / "Orange Sample" at the point of the capture window the user right-clicked;
  // taken by the next frame.
  void requestSample(SampleColor color, int x, int y);
  int sampleCount(SampleColor color) const;

  ScanMeasurements live() const;
  const ScanMeasurements& scannedValues() const { return scannedSet_; }
  // The preview cube of "Scan Preview" (scan classes, 6 for none); "?status" reads it.
  const FaceletCube& preview() const { return preview_; }
  std::string statusLetters() const;

  // The turn pictures: L, F, R, U and D have one each. While one blinks, it is hidden on every
  // other tick.
  bool turnPictureVisible(int face) const;
  bool turnPicturesBlinking() const { return turnTicksLeft_ > 0; }
  // One tick of the 100 ms timer (the scanner runs it itself when it has a loop).
  void turnTimerTick();

  // The result of the last "Solve Scanned Cube".
  std::string scanStatus;

  // Main thread: the page is to show the scanner's state anew.
  std::function<void()> changed;
  // Main thread: something the frame handler reads changed (the current face, the mode, the
  // thresholds, the grid, the value shown, a sample asked for), so the picture on screen is to
  // be measured again. A camera sends the next frame anyway; a still picture sends none, and
  // "Scan" would store what the live values held before, a sample would never be taken.
  std::function<void()> measureAgain;

 private:
  void notify();
  void remeasure();
  void classify(const ScanSquare& sq, int facelet, const HlsSample& hls, int r, int g, int b,
                Canvas& overlay);

  MainLoop* loop_;
  mutable std::mutex mutex_;
  // Shared with the frame handler (mutex_).
  ScanMeasurements liveSet_;
  int currentFace_ = 5;  // B
  ScanMode mode_ = ScanMode::Interactive;
  ShownValue shown_ = ShownValue::Hue;
  HueThresholds thresholds_;
  int gridPitchX_ = kDefaultGridPitch;
  int gridPitchY_ = kDefaultGridPitch;
  ColorSamples red_;
  ColorSamples orange_;
  std::optional<std::array<int, 2>> redRequest_;
  std::optional<std::array<int, 2>> orangeRequest_;
  // Main thread only.
  ScanMeasurements scannedSet_;
  std::array<bool, 6> scanned_{};
  bool transferEnabled_ = false;
  RedOrangeSplit split_ = RedOrangeSplit::HueBased;
  FaceletCube preview_;
  int turnTicksLeft_ = 0;
  int blinkFace_ = -1;
  bool blinkShown_ = true;
  MainLoop::TimerId turnTimer_ = 0;
  bool timerRunning_ = false;
};

}  // namespace qd
