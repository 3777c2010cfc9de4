// A drawing surface for cube pictures: the screen list, the facelet editor and the printer all
// draw through it. Colours are 0x00BBGGRR values, the form the colour scheme is stored in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qd {

struct CanvasPoint {
  int x;
  int y;
  bool operator==(const CanvasPoint&) const = default;
};

enum class BrushStyle : uint8_t {
  Solid,
  DiagCross,  // crossed diagonal hatch: a known piece of unknown orientation
  BDiagonal,  // backward diagonal hatch: an orientation marker
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void setPenColor(uint32_t color) = 0;
  virtual void setBrushColor(uint32_t color) = 0;
  virtual void setBrushStyle(BrushStyle style) = 0;
  // With an opaque background the gaps of a hatch brush are painted in the background colour;
  // with a transparent one they let the picture below show through.
  virtual void setBackgroundOpaque(bool opaque) = 0;
  virtual void setBackgroundColor(uint32_t color) = 0;
  virtual void setTextColor(uint32_t color) = 0;

  // Outlined with the pen, filled with the brush.
  virtual void polygon(std::span<const CanvasPoint> points) = 0;
  // The ellipse inscribed in the box (x1, y1)-(x2, y2).
  virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
  // (x, y) is the top-left corner of the text.
  virtual void text(int x, int y, std::string_view text) = 0;
};

}  // namespace qd
