// Camera frames of a known cube for the scanner's tests: each face drawn as nine stickers on a
// dark background, centred on the scanner's default grid, with noise, a colour cast and a
// brightness of its own, as a real camera would deliver them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "cube/FaceCube.h"
#include "platform/Canvas.h"
#include "webcam/RgbFrame.h"
#include "webcam/ScanColors.h"
#include "webcam/ScanGrid.h"

namespace qd::test {

struct Rgb {
  int r, g, b;
};

constexpr int kBluishWhite = 6;  // a white sticker under a blue light: its hue is blue
constexpr int kLogo = 7;         // a purple logo printed on a centre

// Sticker colours as a camera in ordinary light sees them, by scan colour class, then the two
// extra colours above.
inline constexpr std::array<Rgb, 8> kStickerRgb = {{
    {185, 28, 22},    // red
    {235, 95, 10},    // orange
    {22, 62, 185},    // blue
    {24, 150, 60},    // green
    {225, 215, 25},   // yellow
    {225, 225, 220},  // white
    {200, 212, 238},  // bluish white
    {90, 60, 160},    // logo
}};

// How the picture is spoilt: per-pixel noise of +-noise, each channel scaled by the cast, the
// whole face by brightness.
struct Lighting {
  int noise = 8;
  std::array<double, 3> cast = {1.0, 1.0, 1.0};
  double brightness = 1.0;
};

// A canvas that draws nowhere, for frames nobody looks at.
class NullCanvas final : public Canvas {
 public:
  void setPenColor(uint32_t) override {}
  void setBrushColor(uint32_t) override {}
  void setBrushStyle(BrushStyle) override {}
  void setBackgroundOpaque(bool) override {}
  void setBackgroundColor(uint32_t) override {}
  void setTextColor(uint32_t) override {}
  void polygon(std::span<const CanvasPoint>) override {}
  void ellipse(int, int, int, int) override {}
  void rectangle(int, int, int, int) override {}
  void text(int, int, std::string_view) override {}
};

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;

// The frame showing nine sticker colours (scan classes; -1 draws a black hole) laid out by grid
// row and column: colors[3 * row + column].
inline RgbImage renderFace(const std::array<int, 9>& colors, const Lighting& light,
                           std::mt19937& rng, int width = kFrameWidth, int height = kFrameHeight) {
  RgbImage img(width, height);
  std::uniform_int_distribution<int> noise(-light.noise, light.noise);
  const auto put = [&](int x, int y, Rgb c) {
    uint8_t* p = img.pixel(x, y);
    const int v[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      const double scaled = v[k] * light.cast[k] * light.brightness + noise(rng);
      p[k] = static_cast<uint8_t>(std::clamp(static_cast<int>(scaled), 0, 255));
    }
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put(x, y, {30, 30, 30});
  const ScanSquare first = gridSquare(width, height, kDefaultGridPitch, kDefaultGridPitch, 0, 0);
  const int half = (kDefaultGridPitch * first.h) * 2 / 5;  // stickers with a gap between them
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const ScanSquare sq =
          gridSquare(width, height, kDefaultGridPitch, kDefaultGridPitch, col, row);
      const int cx = sq.x + sq.h + 1, cy = sq.y + sq.h + 1;
      const int c = colors[3 * row + col];
      const Rgb rgb = c >= 0 ? kStickerRgb[c] : Rgb{0, 0, 0};
      for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) put(x, y, rgb);
    }
  }
  return img;
}

// The scan colours of a face's nine stickers, upright as the facelet string lays them out.
inline std::array<int, 9> faceColors(const FaceletCube& cube, int face,
                                     const std::array<int, 6>& colorOfFace) {
  std::array<int, 9> c{};
  for (int k = 0; k < 9; ++k) c[k] = colorOfFace[cube.facelets[9 * face + k]];
  return c;
}

// The same face as the camera sees it while the page scans it: U and D are turned, because the
// cube is tipped to show them.
inline std::array<int, 9> asScanned(const std::array<int, 9>& upright, int face) {
  std::array<int, 9> live = upright;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (face == 0) live[3 * row + col] = upright[3 * (2 - col) + row];
      if (face == 3) live[3 * row + col] = upright[3 * col + (2 - row)];
    }
  return live;
}

}  // namespace qd::test
