// A canvas that remembers what the scanner wrote on the frame, and a scanner driven through
// whole cubes of rendered frames.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "support/ScanFrames.h"
#include "webcam/Scanner.h"

namespace qd::test {

class TextCanvas final : public Canvas {
 public:
  struct Text {
    int x, y;
    std::string text;
  };
  void setPenColor(uint32_t) override {}
  void setBrushColor(uint32_t c) override { brush = c; }
  void setBrushStyle(BrushStyle) override {}
  void setBackgroundOpaque(bool) override {}
  void setBackgroundColor(uint32_t) override {}
  void setTextColor(uint32_t) override {}
  void polygon(std::span<const CanvasPoint>) override {}
  void ellipse(int, int, int, int) override {}
  void rectangle(int, int, int, int) override { fills.push_back(brush); }
  void text(int x, int y, std::string_view t) override { texts.push_back({x, y, std::string(t)}); }

  bool has(std::string_view t) const {
    for (const Text& x : texts)
      if (x.text == t) return true;
    return false;
  }

  uint32_t brush = 0;
  std::vector<uint32_t> fills;
  std::vector<Text> texts;
};

// Face f of the cube is coloured colorOfFace[f].
inline constexpr std::array<int, 6> kWesternScheme = {kScanWhite,  kScanRed,    kScanGreen,
                                                      kScanYellow, kScanOrange, kScanBlue};

// Shows the face to the scanner as one frame.
inline void showFace(Scanner& s, const std::array<int, 9>& live, const Lighting& light,
                     std::mt19937& rng) {
  const RgbImage frame = renderFace(live, light, rng);
  TextCanvas canvas;
  s.SampleGrabberBuffer(frame.view(), canvas);
}

// The centre of grid square (column, row) on a default frame.
inline std::array<int, 2> squareCentre(int column, int row) {
  const ScanSquare sq =
      gridSquare(kFrameWidth, kFrameHeight, kDefaultGridPitch, kDefaultGridPitch, column, row);
  return {sq.x + sq.h, sq.y + sq.h};
}

// Scans all six faces as a user does on the page, in its order, each face with its own
// lighting. In Interactive mode the red and orange samples are first taken from the centres of
// the red and orange faces, and then from a red and an orange square of every face that shows
// them, in that face's light.
inline void scanCube(Scanner& s, const FaceletCube& cube, const std::array<int, 6>& colorOfFace,
                     const std::array<Lighting, 6>& light, std::mt19937& rng) {
  const auto frameOf = [&](int face) {
    return asScanned(faceColors(cube, face, colorOfFace), face);
  };
  if (s.mode() == ScanMode::Interactive) {
    for (int face = 0; face < 6; ++face) {
      const int c = colorOfFace[face];
      if (c != kScanRed && c != kScanOrange) continue;
      s.setCurrentFace(face);
      for (int sample = 0; sample < 2; ++sample) {
        const auto [x, y] = squareCentre(1, 1);
        s.requestSample(c == kScanRed ? SampleColor::kRed : SampleColor::kOrange, x, y);
        showFace(s, frameOf(face), light[face], rng);
      }
    }
  }
  s.setCurrentFace(5);
  for (int n = 0; n < 6; ++n) {
    const int face = s.currentFace();
    if (s.mode() == ScanMode::Interactive) {
      const std::array<int, 9> live = frameOf(face);
      for (int c : {kScanRed, kScanOrange}) {
        const auto at = std::find(live.begin(), live.end(), c);
        if (at == live.end()) continue;
        const int k = static_cast<int>(at - live.begin());
        const auto [x, y] = squareCentre(k % 3, k / 3);
        s.requestSample(c == kScanRed ? SampleColor::kRed : SampleColor::kOrange, x, y);
      }
      showFace(s, live, light[face], rng);
    }
    showFace(s, frameOf(face), light[face], rng);
    s.BScanClick();
  }
}

}  // namespace qd::test
