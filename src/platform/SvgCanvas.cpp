/*
 * Collects drawing calls as SVG elements in body_ and wraps them into a complete picture on
 * request. A shape is written with the pen and brush set at that moment, so later setter calls
 * leave it unchanged. shapeAttributes turns a hatch brush into a numbered entry of patterns_ and
 * refers to it by name; svg() writes the definitions under the same names ahead of the shapes.
 * Entries are only appended, which keeps the references already in body_ valid.
 */
#include "platform/SvgCanvas.h"

#include <cstdio>

namespace qd {

namespace {

// The hatch period in pixels, about what the window's hatch brushes use.
constexpr int kHatch = 8;

std::string number(int v) { return std::to_string(v); }

}  // namespace

// The lowest byte is red and is printed first: 0x00FF8000 gives "#0080FF". The buffer holds
// exactly the seven characters and the terminating null.
std::string svgColor(uint32_t color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return text;
}

// Works in a single pass over the input, so the ampersands it inserts are not escaped a second
// time.
std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

SvgCanvas::SvgCanvas(int width, int height, std::string_view idPrefix)
    : width_(width), height_(height), prefix_(escapeMarkup(idPrefix)) {}

std::string SvgCanvas::shapeAttributes() {
  std::string fill;
  if (style_ == BrushStyle::Solid) {
    fill = svgColor(brush_);
  } else {
    const Pattern wanted{style_, brush_, opaque_, background_};
    size_t index = 0;
    // The background counts only for opaque patterns: two transparent hatches of the same style
    // and colour share one entry even when their backgrounds differ.
    while (index < patterns_.size()) {
      const Pattern& p = patterns_[index];
      if (p.style == wanted.style && p.color == wanted.color && p.opaque == wanted.opaque &&
          (!p.opaque || p.background == wanted.background))
        break;
      ++index;
    }
    if (index == patterns_.size()) patterns_.push_back(wanted);
    fill = "url(#" + prefix_ + "-h" + number(static_cast<int>(index)) + ")";
  }
  return " fill=\"" + fill + "\" stroke=\"" + svgColor(pen_) + "\"";
}

void SvgCanvas::polygon(std::span<const CanvasPoint> points) {
  // Without points no element is written, and a hatch brush registers no pattern.
  if (points.empty()) return;
  std::string list;
  for (const CanvasPoint& p : points) {
    if (!list.empty()) list += ' ';
    list += number(p.x) + ',' + number(p.y);
  }
  body_ += "<polygon points=\"" + list + "\"" + shapeAttributes() + "/>\n";
}

// Boxes leave out their right and bottom edge, as the window's drawing counts them.
void SvgCanvas::ellipse(int x1, int y1, int x2, int y2) {
  // With x1 = 0 and x2 = 11 radius and centre are both 5, so the outline runs from 0 to 10. An x2
  // of 10 gives 4.5 for both, hence the double arithmetic.
  const double rx = (x2 - x1 - 1) / 2.0;
  const double ry = (y2 - y1 - 1) / 2.0;
  char geometry[96];
  std::snprintf(geometry, sizeof geometry, "cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"", x1 + rx,
                y1 + ry, rx, ry);
  body_ += std::string("<ellipse ") + geometry + shapeAttributes() + "/>\n";
}

// The size is that of the outline's centre line: x1 = 0 and x2 = 10 give a width of 9, and the
// one-pixel stroke brings the covered width back to ten pixels.
void SvgCanvas::rectangle(int x1, int y1, int x2, int y2) {
  body_ += "<rect x=\"" + number(x1) + "\" y=\"" + number(y1) + "\" width=\"" +
           number(x2 - x1 - 1) + "\" height=\"" + number(y2 - y1 - 1) + "\"" + shapeAttributes() +
           "/>\n";
}

void SvgCanvas::text(int x, int y, std::string_view text) {
  body_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) +
           "\" dominant-baseline=\"text-before-edge\" font-family=\"sans-serif\" "
           "font-size=\"12\" fill=\"" +
           svgColor(textColor_) + "\">" + escapeMarkup(text) + "</text>\n";
}

std::string SvgCanvas::svg() const {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width_) +
                    "\" height=\"" + number(height_) + "\" viewBox=\"0 0 " + number(width_) + ' ' +
                    number(height_) + "\">\n";
  if (!patterns_.empty()) {
    out += "<defs>\n";
    const std::string k = number(kHatch);
    for (size_t i = 0; i < patterns_.size(); ++i) {
      const Pattern& p = patterns_[i];
      out += "<pattern id=\"" + prefix_ + "-h" + number(static_cast<int>(i)) + "\" width=\"" + k +
             "\" height=\"" + k + "\" patternUnits=\"userSpaceOnUse\">";
      if (p.opaque)
        out += "<rect width=\"" + k + "\" height=\"" + k + "\" fill=\"" + svgColor(p.background) +
               "\"/>";
      // "/" lines, wrapped round the tile's corners so that neighbouring tiles join up.
      std::string d = "M0 " + k + "L" + k + " 0M-1 1L1 -1M" + number(kHatch - 1) + ' ' +
                      number(kHatch + 1) + 'L' + number(kHatch + 1) + ' ' + number(kHatch - 1);
      // The cross adds the mirrored lines, wrapped at the other two corners: with a period of 8
      // this appends M0 0L8 8M-1 7L1 9M7 -1L9 1.
      if (p.style == BrushStyle::DiagCross)
        d += "M0 0L" + k + ' ' + k + "M-1 " + number(kHatch - 1) + "L1 " + number(kHatch + 1) +
             'M' + number(kHatch - 1) + " -1L" + number(kHatch + 1) + " 1";
      out += "<path d=\"" + d + "\" stroke=\"" + svgColor(p.color) + "\"/></pattern>\n";
    }
    out += "</defs>\n";
  }
  // Half a pixel across, so that one-pixel outlines fall on whole pixels as in the window.
  out += "<g transform=\"translate(0.5 0.5)\" stroke-width=\"1\">\n" + body_ + "</g>\n</svg>";
  return out;
}

}  // namespace qd
