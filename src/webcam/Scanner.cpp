#include "webcam/Scanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "cube/MathFuncs.h"
#include "platform/Canvas.h"
#include "webcam/ScanColors.h"

namespace qd {

namespace {

constexpr int kU = 0;
constexpr int kD = 3;
constexpr int kB = 5;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWarningColor = 0x0000FF;  // red
constexpr int kClassPenWidth = 7;

// A frame of the given pen width centred on the outline of (x1, y1)-(x2, y2), drawn as four
// filled bars: the canvas knows one-pixel pens only.
void thickFrame(Canvas& c, int x1, int y1, int x2, int y2, int width, uint32_t color) {
  c.setPenColor(color);
  c.setBrushColor(color);
  c.setBrushStyle(BrushStyle::Solid);
  const int a = width / 2;
  const int b = width - a;
  c.rectangle(x1 - a, y1 - a, x2 + b, y1 + b);  // top
  c.rectangle(x1 - a, y2 - a, x2 + b, y2 + b);  // bottom
  c.rectangle(x1 - a, y1 - a, x1 + b, y2 + b);  // left
  c.rectangle(x2 - a, y1 - a, x2 + b, y2 + b);  // right
}

// The one-pixel outline of (x1, y1)-(x2, y2), both corners inclusive.
void outline(Canvas& c, int x1, int y1, int x2, int y2, uint32_t color) {
  thickFrame(c, x1, y1, x2, y2, 1, color);
}

struct Average {
  int r = 0;
  int g = 0;
  int b = 0;
};

// The mean colour of the pixels x+1 .. x+2h-1, y+1 .. y+2h-1 that lie on the frame (a grid
// pushed past the frame's edge by its pitch measures only what it sees).
Average averageOf(const RgbFrameView& frame, const ScanSquare& sq) {
  const int x0 = std::max(sq.x + 1, 0);
  const int x1 = std::min(sq.x + 2 * sq.h - 1, frame.width - 1);
  const int y0 = std::max(sq.y + 1, 0);
  const int y1 = std::min(sq.y + 2 * sq.h - 1, frame.height - 1);
  if (x0 > x1 || y0 > y1) return {};
  long r = 0, g = 0, b = 0;
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* p = frame.line(y) + 3 * x0;
    for (int x = x0; x <= x1; ++x, p += 3) {
      r += p[0];
      g += p[1];
      b += p[2];
    }
  }
  const long n = static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1);
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

bool inside(const std::optional<std::array<int, 2>>& at, const ScanSquare& sq) {
  if (!at) return false;
  const int px = (*at)[0], py = (*at)[1];
  return sq.x + 1 < px && px < sq.x + 2 * sq.h - 1 && sq.y + 1 < py && py < sq.y + 2 * sq.h - 1;
}

}  // namespace

int thresholdFromText(std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return 0;
  return value;
}

Scanner::Scanner(MainLoop* loop) : loop_(loop) {
  liveSet_.light.fill(6);
  preview_.facelets.fill(kFreeFacelet);
}

Scanner::~Scanner() {
  if (timerRunning_ && loop_) loop_->stopTimer(turnTimer_);
}

void Scanner::notify() {
  if (changed) changed();
}

// ---- frame handler ----

void Scanner::SampleGrabberBuffer(const RgbFrameView& frame, Canvas& overlay) {
  std::lock_guard lock(mutex_);
  bool tooBright = false;
  overlay.setBackgroundOpaque(false);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const ScanSquare sq = gridSquare(frame.width, frame.height, gridPitchX_, gridPitchY_, i, j);
      const int h = sq.h;
      overlay.setBrushStyle(BrushStyle::Solid);
      outline(overlay, sq.x, sq.y, sq.x + 2 * h + 1, sq.y + 2 * h + 1, kBlack);
      const Average avg = averageOf(frame, sq);
      if (avg.r > 250 || avg.g > 250 || avg.b > 250) tooBright = true;

      HlsSample hls;
      rgbToHls(avg.r, avg.g, avg.b, hls.hue, hls.sat, hls.light);
      const int f = 9 * currentFace_ + 3 * j + i;
      liveSet_.hue[f] = hls.hue;
      liveSet_.sat[f] = hls.sat;
      liveSet_.light[f] = hls.light;
      liveSet_.blueRatio[f] = static_cast<int>(std::lround(100.0 * avg.b / (avg.r + avg.g + 1)));

      if (mode_ == ScanMode::Automatic) {
        const int value = shown_ == ShownValue::Hue   ? hls.hue
                          : shown_ == ShownValue::Sat ? hls.sat
                                                      : hls.light;
        overlay.setTextColor(kBlack);
        overlay.text(sq.x + 1 + h / 2, sq.y + 1 + h / 2, std::to_string(value));
      } else {
        classify(sq, f, hls, avg.r, avg.g, avg.b, overlay);
      }

      for (auto [request, samples, color] :
           {std::tuple{&redRequest_, &red_, SampleColor::kRed},
            std::tuple{&orangeRequest_, &orange_, SampleColor::kOrange}}) {
        if (!inside(*request, sq)) continue;
        const int stored = std::min(samples->count() + 1, ColorSamples::kSlots);
        if (loop_) loop_->postMessage(MsgColorSampleCount, stored, static_cast<intptr_t>(color));
        samples->add(hls);
      }
    }
  }
  if (tooBright) {
    overlay.setTextColor(kWarningColor);
    overlay.text(0, 0, kTooBright);
  }
  redRequest_.reset();
  orangeRequest_.reset();
  if (mode_ == ScanMode::Interactive && (red_.count() < 2 || orange_.count() < 2)) {
    overlay.setTextColor(kWarningColor);
    overlay.text(4, std::max(0, frame.height - 20), kNeedSamples);
  }
}

void Scanner::classify(const ScanSquare& sq, int facelet, const HlsSample& hls, int, int g, int b,
                       Canvas& overlay) {
  const HueThresholds& t = thresholds_;
  int cls = kScanUnresolved;
  // White: little colour for its lightness, and not yellowish (blue at least nearly as strong
  // as green).
  if (hls.sat < 0.3 * hls.light && b >= 0.9 * g) {
    cls = kScanWhite;
  } else if (hls.hue >= t.tGreen && hls.hue < t.tBlue) {
    cls = kScanBlue;
  } else if (hls.hue >= t.tYellow && hls.hue < t.tGreen) {
    cls = kScanGreen;
  } else if (hls.hue >= t.tOrange && hls.hue < t.tYellow) {
    cls = kScanYellow;
  } else if (hls.hue >= t.tBlue) {
    cls = kScanRed;
  } else if (red_.count() >= 2 && orange_.count() >= 2) {
    cls = orange_.distance(hls) > red_.distance(hls) ? kScanRed : kScanOrange;
  }
  liveSet_.light[facelet] = cls;
  const int h = sq.h;
  thickFrame(overlay, sq.x + 4, sq.y + 4, sq.x + 2 * h - 3, sq.y + 2 * h - 3, kClassPenWidth,
             scanFrameColor(cls));
  overlay.setTextColor(kBlack);
  overlay.text(sq.x + 2 + h / 2, sq.y + 1 + h / 2, scanColorLabel(cls));
}

// ---- main thread ----

int Scanner::nextFace(int face) {
  // B, L, F, R, U, D, and round again.
  static constexpr int kNext[6] = {3, 0, 1, 5, 2, 4};
  return kNext[face];
}

void Scanner::storeFace(int face, bool turned) {
  ScanMeasurements live;
  {
    std::lock_guard lock(mutex_);
    live = liveSet_;
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The user tilts the cube to show U and D, which turns those faces in the picture.
      int from = 3 * r + c;
      if (turned && face == kU) from = 3 * c + (2 - r);
      if (turned && face == kD) from = 3 * (2 - c) + r;
      const int to = 9 * face + 3 * r + c;
      const int src = 9 * face + from;
      scannedSet_.light[to] = live.light[src];
      scannedSet_.hue[to] = live.hue[src];
      scannedSet_.sat[to] = live.sat[src];
      scannedSet_.blueRatio[to] = live.blueRatio[src];
      if (mode() == ScanMode::Interactive) {
        const int cls = scannedSet_.light[to];
        preview_.facelets[to] = cls >= 0 && cls < 6 ? static_cast<uint8_t>(cls) : kFreeFacelet;
      }
    }
  }
}

void Scanner::BScanClick() {
  const int face = currentFace();
  // The picture of the face now to be shown blinks.
  if (timerRunning_ && loop_) loop_->stopTimer(turnTimer_);
  timerRunning_ = false;
  scanned_[face] = true;
  setCurrentFace(nextFace(face));
  blinkFace_ = currentFace();
  blinkShown_ = true;
  turnTicksLeft_ = kTurnTicks;
  if (loop_) {
    turnTimer_ = loop_->startTimer(kTurnIntervalMs, [this] { turnTimerTick(); });
    timerRunning_ = true;
  }
  transferEnabled_ = std::all_of(scanned_.begin(), scanned_.end(), [](bool s) { return s; }) ||
                     mode() == ScanMode::Interactive;
  storeFace(face, true);
  notify();
}

void Scanner::turnTimerTick() {
  if (turnTicksLeft_ <= 0) return;
  blinkShown_ = !blinkShown_;
  if (--turnTicksLeft_ == 0) {
    blinkShown_ = true;
    blinkFace_ = -1;
    if (timerRunning_ && loop_) loop_->stopTimer(turnTimer_);
    timerRunning_ = false;
  }
  notify();
}

bool Scanner::turnPictureVisible(int face) const {
  if (face == kB) return false;
  return face != blinkFace_ || blinkShown_;
}

void Scanner::setCurrentFace(int face) {
  {
    std::lock_guard lock(mutex_);
    if (currentFace_ == face) return;
    currentFace_ = face;
  }
  remeasure();
}

void Scanner::remeasure() {
  if (measureAgain) measureAgain();
}

int Scanner::currentFace() const {
  std::lock_guard lock(mutex_);
  return currentFace_;
}

void Scanner::transferDone() {
  transferEnabled_ = false;
  scanned_.fill(false);
  notify();
}

void Scanner::ClearPreviewClick() {
  preview_.facelets.fill(kFreeFacelet);
  scannedSet_.light.fill(kScanUnresolved);
  setCurrentFace(kB);
  notify();
}

void Scanner::ClearSamplesClick() {
  {
    std::lock_guard lock(mutex_);
    red_.clear();
    orange_.clear();
  }
  remeasure();
}

void Scanner::setMode(ScanMode mode) {
  bool changedMode = false;
  {
    std::lock_guard lock(mutex_);
    changedMode = mode_ != mode;
    mode_ = mode;
  }
  // The live lightness holds classes in one mode and lightness in the other.
  if (changedMode) remeasure();
  notify();
}

ScanMode Scanner::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

void Scanner::setShownValue(ShownValue value) {
  {
    std::lock_guard lock(mutex_);
    shown_ = value;
  }
  remeasure();
}

void Scanner::setThreshold(int index, std::string_view text) {
  const int value = thresholdFromText(text);
  {
    std::lock_guard lock(mutex_);
    int* fields[4] = {&thresholds_.tOrange, &thresholds_.tYellow, &thresholds_.tGreen,
                      &thresholds_.tBlue};
    if (index < 0 || index >= 4 || *fields[index] == value) return;
    *fields[index] = value;
  }
  remeasure();
}

HueThresholds Scanner::thresholds() const {
  std::lock_guard lock(mutex_);
  return thresholds_;
}

void Scanner::gridKey(char key, bool ctrl) {
  {
    std::lock_guard lock(mutex_);
    const int step = ctrl ? -1 : 1;
    if (key == 'X' || key == 'x')
      gridPitchX_ = std::clamp(gridPitchX_ + step, -kGridPitchXLimit, kGridPitchXLimit);
    else if (key == 'Y' || key == 'y')
      gridPitchY_ = std::clamp(gridPitchY_ + step, -kGridPitchYLimit, kGridPitchYLimit);
    else
      return;
  }
  remeasure();
}

int Scanner::gridPitchX() const {
  std::lock_guard lock(mutex_);
  return gridPitchX_;
}

int Scanner::gridPitchY() const {
  std::lock_guard lock(mutex_);
  return gridPitchY_;
}

void Scanner::requestSample(SampleColor color, int x, int y) {
  {
    std::lock_guard lock(mutex_);
    (color == SampleColor::kRed ? redRequest_ : orangeRequest_) = std::array<int, 2>{x, y};
  }
  // The next frame takes the sample: a still picture sends none by itself.
  remeasure();
}

int Scanner::sampleCount(SampleColor color) const {
  std::lock_guard lock(mutex_);
  return (color == SampleColor::kRed ? red_ : orange_).count();
}

ScanMeasurements Scanner::live() const {
  std::lock_guard lock(mutex_);
  return liveSet_;
}

std::string Scanner::statusLetters() const {
  std::string s(kFacelets, 'x');
  for (int f = 0; f < kFacelets; ++f) s[f] = scanStatusLetter(preview_.facelets[f]);
  return s;
}

}  // namespace qd
