// A Canvas that writes what is drawn on it as an SVG picture, so that a page can show the cube
// pictures of the list exactly as the window draws them, without any image files beside it.
// Hatch brushes become patterns defined once per picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"

namespace qd {

// "#RRGGBB" for a 0x00BBGGRR colour.
std::string svgColor(uint32_t color);
// The text with &, <, > and " written as character references, for SVG and HTML alike.
std::string escapeMarkup(std::string_view text);

class SvgCanvas final : public Canvas {
 public:
  // A picture of width x height pixels; everything drawn outside it is cut off. idPrefix keeps
  // the pattern names of several pictures on one page apart.
  SvgCanvas(int width, int height, std::string_view idPrefix = "p");

  void setPenColor(uint32_t color) override { pen_ = color; }
  void setBrushColor(uint32_t color) override { brush_ = color; }
  void setBrushStyle(BrushStyle style) override { style_ = style; }
  void setBackgroundOpaque(bool opaque) override { opaque_ = opaque; }
  void setBackgroundColor(uint32_t color) override { background_ = color; }
  void setTextColor(uint32_t color) override { textColor_ = color; }

  void polygon(std::span<const CanvasPoint> points) override;
  void ellipse(int x1, int y1, int x2, int y2) override;
  void rectangle(int x1, int y1, int x2, int y2) override;
  void text(int x, int y, std::string_view text) override;

  // The whole <svg> element.
  std::string svg() const;

 private:
  struct Pattern {
    BrushStyle style;
    uint32_t color;
    bool opaque;
    uint32_t background;
  };
  // The fill and outline attributes of a shape drawn now.
  std::string shapeAttributes();

  int width_;
  int height_;
  std::string prefix_;
  uint32_t pen_ = 0x000000;
  uint32_t brush_ = 0xFFFFFF;
  uint32_t background_ = 0xFFFFFF;
  uint32_t textColor_ = 0x000000;
  BrushStyle style_ = BrushStyle::Solid;
  bool opaque_ = false;
  std::vector<Pattern> patterns_;
  std::string body_;
};

}  // namespace qd
