#include "webcam/Scanner.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/HeadlessMainLoop.h"
#include "webcam/ScanColors.h"
#include "webcam/ScanSupport.h"

namespace qd::test {
namespace {

constexpr Lighting kPlain{0};
// A bluish, darker light with noise; a warm, brighter one.
constexpr Lighting kBluishDark{10, {0.92, 1.0, 1.12}, 0.72};
constexpr Lighting kWarmBright{10, {1.04, 1.0, 0.95}, 1.08};

// Every colour on one face, red and orange twice.
constexpr std::array<int, 9> kMixedFace = {kScanRed,    kScanOrange, kScanBlue,
                                           kScanGreen,  kScanYellow, kScanWhite,
                                           kScanOrange, kScanRed,    kScanBlue};

void takeSamples(Scanner& s, const Lighting& light, std::mt19937& rng) {
  // Two red squares (0,0), (1,2) and two orange ones (1,0), (0,2).
  for (auto [color, col, row] : {std::tuple{SampleColor::kRed, 0, 0},
                                 {SampleColor::kRed, 1, 2},
                                 {SampleColor::kOrange, 1, 0},
                                 {SampleColor::kOrange, 0, 2}}) {
    const auto [x, y] = squareCentre(col, row);
    s.requestSample(color, x, y);
    showFace(s, kMixedFace, light, rng);
  }
}

TEST(ScannerTest, InteractiveModeClassifiesEveryColourUnderChangingLight) {
  for (const Lighting& light : {kPlain, kBluishDark, kWarmBright}) {
    SCOPED_TRACE(light.brightness);
    std::mt19937 rng(7);
    Scanner s(nullptr);
    // The samples are taken in the light the face is seen in.
    takeSamples(s, light, rng);
    showFace(s, kMixedFace, light, rng);
    const ScanMeasurements live = s.live();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        EXPECT_EQ(live.light[9 * 5 + 3 * row + col], kMixedFace[3 * row + col])
            << "row " << row << " column " << col;
  }
}

TEST(ScannerTest, RedAndOrangeNeedTwoSamplesEachButDeepRedDoesNot) {
  std::mt19937 rng(1);
  HeadlessMainLoop loop;
  std::vector<std::pair<intptr_t, intptr_t>> counts;
  loop.addMessageHandler([&](int msg, intptr_t w, intptr_t l) {
    if (msg == MsgColorSampleCount) counts.push_back({w, l});
  });
  Scanner s(&loop);
  const auto [rx, ry] = squareCentre(0, 0);
  s.requestSample(SampleColor::kRed, rx, ry);
  std::array<int, 9> face = kMixedFace;
  TextCanvas canvas;
  RgbImage frame = renderFace(face, kPlain, rng);
  // A square of hue 225 (a crimson): red with no samples at all.
  const ScanSquare sq = gridSquare(kFrameWidth, kFrameHeight, 5, 5, 2, 2);
  for (int y = sq.y - 20; y < sq.y + 2 * sq.h + 20; ++y)
    for (int x = sq.x - 20; x < sq.x + 2 * sq.h + 20; ++x) {
      uint8_t* p = frame.pixel(x, y);
      p[0] = 180, p[1] = 20, p[2] = 60;
    }
  s.SampleGrabberBuffer(frame.view(), canvas);
  loop.processPendingMessages();
  EXPECT_EQ(counts, (std::vector<std::pair<intptr_t, intptr_t>>{{1, 0}}));
  EXPECT_EQ(s.sampleCount(SampleColor::kRed), 1);
  const ScanMeasurements live = s.live();
  EXPECT_GE(live.hue[9 * 5 + 8], 220);
  EXPECT_EQ(live.light[9 * 5 + 8], kScanRed);
  for (int k : {0, 1, 6, 7}) EXPECT_EQ(live.light[9 * 5 + k], kScanUnresolved) << k;
  EXPECT_TRUE(canvas.has("??"));
  EXPECT_TRUE(canvas.has(Scanner::kNeedSamples));

  // The request was used up: the next frame takes no sample.
  s.SampleGrabberBuffer(frame.view(), canvas);
  EXPECT_EQ(s.sampleCount(SampleColor::kRed), 1);
  // "Clear" forgets the samples.
  takeSamples(s, kPlain, rng);
  EXPECT_EQ(s.sampleCount(SampleColor::kOrange), 2);
  s.ClearSamplesClick();
  EXPECT_EQ(s.sampleCount(SampleColor::kRed), 0);
  EXPECT_EQ(s.sampleCount(SampleColor::kOrange), 0);
}

TEST(ScannerTest, HueTwentyIsYellowWithTheDefaultThresholds) {
  // r 255, g 85, b 0 has hue 40 * 85/255 = 13.3; g 128 gives hue 20.
  std::mt19937 rng(3);
  Scanner s(nullptr);
  RgbImage frame(kFrameWidth, kFrameHeight);
  for (size_t i = 0; i < frame.rgb.size(); i += 3) frame.rgb[i] = 255, frame.rgb[i + 1] = 128;
  TextCanvas canvas;
  s.SampleGrabberBuffer(frame.view(), canvas);
  EXPECT_EQ(s.live().hue[45], 20);
  EXPECT_EQ(s.live().light[45], kScanYellow);
  // With tOrange raised past it, the same square is red or orange, hence unresolved.
  s.setThreshold(0, "21");
  s.SampleGrabberBuffer(frame.view(), canvas);
  EXPECT_EQ(s.live().light[45], kScanUnresolved);
}

TEST(ScannerTest, AClippedChannelAsksForLessExposure) {
  std::mt19937 rng(5);
  for (auto [white, warns] : {std::pair{Rgb{255, 255, 255}, true}, {Rgb{250, 250, 250}, false}}) {
    Scanner s(nullptr);
    RgbImage frame = renderFace(kMixedFace, kPlain, rng);
    const ScanSquare sq = gridSquare(kFrameWidth, kFrameHeight, 5, 5, 1, 1);
    for (int y = sq.y; y <= sq.y + 2 * sq.h + 1; ++y)
      for (int x = sq.x; x <= sq.x + 2 * sq.h + 1; ++x) {
        uint8_t* p = frame.pixel(x, y);
        p[0] = white.r, p[1] = white.g, p[2] = white.b;
      }
    TextCanvas canvas;
    s.SampleGrabberBuffer(frame.view(), canvas);
    bool atOrigin = false;
    for (const TextCanvas::Text& t : canvas.texts)
      atOrigin |= t.text == Scanner::kTooBright && t.x == 0 && t.y == 0;
    EXPECT_EQ(atOrigin, warns) << white.r;
  }
}

TEST(ScannerTest, AutomaticModeWritesTheChosenValueOnEachSquare) {
  std::mt19937 rng(9);
  Scanner s(nullptr);
  s.setMode(ScanMode::Automatic);
  const std::array<int, 9> blue = {2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (auto [shown, pick] : {std::pair{ShownValue::Hue, &ScanMeasurements::hue},
                             {ShownValue::Sat, &ScanMeasurements::sat},
                             {ShownValue::Val, &ScanMeasurements::light}}) {
    s.setShownValue(shown);
    TextCanvas canvas;
    const RgbImage frame = renderFace(blue, kPlain, rng);
    s.SampleGrabberBuffer(frame.view(), canvas);
    const ScanMeasurements live = s.live();
    ASSERT_EQ(canvas.texts.size(), 9u);
    const ScanSquare sq = gridSquare(kFrameWidth, kFrameHeight, 5, 5, 0, 0);
    EXPECT_EQ(canvas.texts[0].x, sq.x + 1 + sq.h / 2);
    EXPECT_EQ(canvas.texts[0].text, std::to_string((live.*pick)[45]));
    // Automatic mode has no samples to ask for.
    EXPECT_FALSE(canvas.has(Scanner::kNeedSamples));
  }
}

TEST(ScannerTest, ScanningUAndDStoresTheTurnedGrid) {
  std::mt19937 rng(11);
  // One blue square in the live top-right corner, the rest white.
  std::array<int, 9> live;
  live.fill(kScanWhite);
  live[2] = kScanBlue;
  // U: live (c, 2 - r) -> scanned (r, c): live (0, 2) lands on scanned (0, 0).
  // D: live (2 - c, r) -> scanned (r, c): live (0, 2) lands on scanned (2, 2).
  // R: no turn.
  for (auto [face, expected] : {std::pair{0, 0}, {3, 8}, {1, 2}}) {
    Scanner s(nullptr);
    s.setCurrentFace(face);
    showFace(s, live, kPlain, rng);
    s.BScanClick();
    for (int k = 0; k < 9; ++k)
      EXPECT_EQ(s.scannedValues().light[9 * face + k], k == expected ? kScanBlue : kScanWhite)
          << "face " << face << " sticker " << k;
    EXPECT_EQ(s.preview().facelets[9 * face + expected], kScanBlue);
  }
}

TEST(ScannerTest, ScanFollowsTheFaceCycleAndEnablesTheTransfer) {
  for (ScanMode mode : {ScanMode::Interactive, ScanMode::Automatic}) {
    Scanner s(nullptr);
    s.setMode(mode);
    std::vector<int> order;
    for (int n = 0; n < 7; ++n) {
      order.push_back(s.currentFace());
      EXPECT_EQ(s.transferEnabled(), n > 0 && (n >= 6 || mode == ScanMode::Interactive)) << n;
      s.BScanClick();
    }
    EXPECT_EQ(order, (std::vector<int>{5, 4, 2, 1, 0, 3, 5}));
    s.transferDone();
    EXPECT_FALSE(s.transferEnabled());
    EXPECT_FALSE(s.faceScanned(5));
  }
}

// A still picture sends one frame. When the face changes, the scanner asks for it to be
// measured again, so "Scan" stores the picture on screen and not what the face held before.
TEST(ScannerTest, AStillPictureIsMeasuredAgainForEveryNewFace) {
  std::mt19937 rng(5);
  Scanner s(nullptr);
  // No red or orange: those need samples first.
  constexpr std::array<int, 9> kStill = {kScanBlue,  kScanGreen, kScanYellow,
                                         kScanWhite, kScanBlue,  kScanYellow,
                                         kScanGreen, kScanWhite, kScanBlue};
  const RgbImage still = renderFace(kStill, kPlain, rng);
  int asked = 0;
  s.measureAgain = [&] {
    ++asked;
    TextCanvas canvas;
    s.SampleGrabberBuffer(still.view(), canvas);
  };
  s.measureAgain();  // the first frame, for B
  asked = 0;
  s.setCurrentFace(5);
  EXPECT_EQ(asked, 0) << "the face did not change";
  for (int face : {2, 0}) {
    s.setCurrentFace(face);
    EXPECT_EQ(asked, 1) << "face " << face;
    asked = 0;
    s.BScanClick();  // stores the face and goes on: a new face again
    EXPECT_EQ(asked, 1) << "after scanning face " << face;
    asked = 0;
    const std::array<int, 9> turned =
        face == 0 ? std::array<int, 9>{kStill[2], kStill[5], kStill[8], kStill[1], kStill[4],
                                       kStill[7], kStill[0], kStill[3], kStill[6]}
                  : kStill;
    for (int k = 0; k < 9; ++k)
      EXPECT_EQ(s.scannedValues().light[9 * face + k], turned[k]) << face << " " << k;
  }
}

// Whatever the frame handler reads asks for the still picture to be measured again: a sample
// is taken at once, a mode switch turns the lightness into classes (or back) at once.
TEST(ScannerTest, EverySettingOfTheFrameHandlerMeasuresTheStillPictureAgain) {
  std::mt19937 rng(6);
  const RgbImage still = renderFace(kMixedFace, kPlain, rng);
  const std::pair<const char*, std::function<void(Scanner&)>> changes[] = {
      {"mode", [](Scanner& s) { s.setMode(ScanMode::Automatic); }},
      {"threshold", [](Scanner& s) { s.setThreshold(1, "70"); }},
      {"grid", [](Scanner& s) { s.gridKey('X', false); }},
      {"shown value", [](Scanner& s) { s.setShownValue(ShownValue::Sat); }},
      {"sample", [](Scanner& s) { s.requestSample(SampleColor::kRed, 1, 1); }},
      {"clear samples", [](Scanner& s) { s.ClearSamplesClick(); }},
  };
  for (const auto& [what, change] : changes) {
    Scanner s(nullptr);
    int asked = 0;
    s.measureAgain = [&] {
      ++asked;
      TextCanvas canvas;
      s.SampleGrabberBuffer(still.view(), canvas);
    };
    change(s);
    EXPECT_EQ(asked, 1) << what;
  }
  // The sample is taken from the picture on screen, with no new frame.
  Scanner s(nullptr);
  s.measureAgain = [&] {
    TextCanvas canvas;
    s.SampleGrabberBuffer(still.view(), canvas);
  };
  const auto [x, y] = squareCentre(0, 0);
  s.requestSample(SampleColor::kRed, x, y);
  EXPECT_EQ(s.sampleCount(SampleColor::kRed), 1);
  // Interactive to Automatic: the centre's live value is its lightness, no longer a class.
  s.measureAgain();
  ASSERT_EQ(s.live().light[49], kMixedFace[4]);
  s.setMode(ScanMode::Automatic);
  EXPECT_GT(s.live().light[49], 6);
}

TEST(ScannerTest, TheNextFacesPictureBlinksForEightTicks) {
  HeadlessMainLoop loop;
  Scanner s(&loop);
  s.BScanClick();  // B scanned, L next
  std::vector<bool> shown;
  for (int tick = 0; tick < 9; ++tick) {
    shown.push_back(s.turnPictureVisible(4));
    for (int other : {0, 1, 2, 3}) EXPECT_TRUE(s.turnPictureVisible(other));
    s.turnTimerTick();
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, false, true}));
  EXPECT_FALSE(s.turnPicturesBlinking());
  EXPECT_FALSE(s.turnPictureVisible(5));  // B has no picture
}

TEST(ScannerTest, ClearEmptiesThePreviewAndReturnsToB) {
  std::mt19937 rng(2);
  Scanner s(nullptr);
  s.setCurrentFace(2);
  showFace(s, kMixedFace, kPlain, rng);
  s.BScanClick();
  EXPECT_EQ(s.statusLetters().substr(18, 9), "xxbgywxxb");
  s.ClearPreviewClick();
  EXPECT_EQ(s.statusLetters(), std::string(54, 'x'));
  EXPECT_EQ(s.currentFace(), 5);
  EXPECT_EQ(s.scannedValues().light[18], kScanUnresolved);
}

TEST(ScannerTest, GridKeysStayWithinTheirLimits) {
  Scanner s(nullptr);
  for (int i = 0; i < 20; ++i) s.gridKey('X', false);
  for (int i = 0; i < 20; ++i) s.gridKey('Y', true);
  EXPECT_EQ(s.gridPitchX(), 9);
  EXPECT_EQ(s.gridPitchY(), -7);
  s.gridKey('Q', false);
  EXPECT_EQ(s.gridPitchX(), 9);
  // A grid pushed off the frame measures what it can and does not read outside.
  std::mt19937 rng(4);
  showFace(s, kMixedFace, kPlain, rng);
}

TEST(ScannerTest, ThresholdTextsThatAreNoNumberCountAsZero) {
  for (auto [text, value] : {std::pair{"30", 30},
                             {" 45 ", 45},
                             {"-3", -3},
                             {"", 0},
                             {"2a", 0},
                             {"abc", 0},
                             {"99999999999", 0}})
    EXPECT_EQ(thresholdFromText(text), value) << text;
}

TEST(ColorSamplesTest, NineSlotsInARingWithSpreadsOfAtLeastOne) {
  ColorSamples c;
  EXPECT_EQ(c.distance({10, 200, 100}), ColorSamples::kNoSample);
  EXPECT_EQ(c.add({10, 200, 100}), 1);
  EXPECT_EQ(c.sigmaHue(), 1);  // one sample: no spread yet
  c.add({12, 200, 100});
  EXPECT_EQ(c.add({14, 200, 100}), 3);
  // Hues 10, 12, 14: mean 12, squares 8 over n - 1 = 2: spread 2.
  EXPECT_EQ(c.sigmaHue(), 2);
  EXPECT_EQ(c.sigmaSat(), 1);
  // The nearest sample counts: hue 16 is 2 from 14, (2 / 2)^2 = 1.
  EXPECT_DOUBLE_EQ(c.distance({16, 200, 100}), 1.0);
  // Across the top of the hue circle: 239 is 11 from 10.
  EXPECT_DOUBLE_EQ(c.distance({239, 200, 100}), 11.0 * 11 / 4);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.add({100, 0, 0}), std::min(4 + i, 9));
  // The tenth sample overwrote the first.
  EXPECT_EQ(c.count(), 10);
  EXPECT_EQ(c.slot(0).hue, 100);
  c.clear();
  EXPECT_EQ(c.count(), 0);
  EXPECT_EQ(c.slot(0).hue, ColorSamples::kEmptyHue);
}

}  // namespace
}  // namespace qd::test
