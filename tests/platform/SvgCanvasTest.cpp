/*
 * Checks the SVG text that a drawing canvas produces from pen, brush and shape calls. The tests
 * set the drawing state first, since each shape takes the colours and brush in force when it is
 * drawn, then fetch the whole document with svg() and search it for exact fragments. Hatched
 * brushes are checked through the pattern definitions they create and the references to them,
 * whose ids start with the prefix given to the constructor.
 */
#include "platform/SvgCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qd {
namespace {

// Counts matches by restarting one character after the last hit, so overlapping matches count as
// well. The part must not be empty, since an empty one would also match at every position.
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SvgCanvas, MarkupAndColours) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"plain text 123", "plain text 123"},
      {"a & b", "a &amp; b"},
      {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"&amp;", "&amp;amp;"},
      {"it's", "it's"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeMarkup(c.text), c.escaped);
  // Colours are kept as 0x00BBGGRR.
  EXPECT_EQ(svgColor(0x0000FF), "#FF0000");
  // Red sits in the lowest byte: 0x123456 has blue 12, green 34 and red 56, which SVG writes in
  // the order 56, 34, 12.
  EXPECT_EQ(svgColor(0x123456), "#563412");
  EXPECT_EQ(svgColor(0xFFFFFF), "#FFFFFF");
}

TEST(SvgCanvas, ShapesCarryTheirBrushPenAndPlace) {
  SvgCanvas canvas(40, 30, "x");
  canvas.setPenColor(0x000000);
  canvas.setBrushColor(0x00FF00);
  const std::array<CanvasPoint, 3> triangle = {{{1, 2}, {10, 2}, {5, 9}}};
  canvas.polygon(triangle);
  canvas.setBrushColor(0x0000FF);
  // The last column drawn is 11 and the last row 7, so the width is 12 - 2 - 1 = 9 and the height
  // 8 - 3 - 1 = 4.
  canvas.rectangle(2, 3, 12, 8);
  // The drawn box spans columns 0 to 10 and rows 0 to 4, which puts the centre at 5,2 with radii 5
  // and 2.
  canvas.ellipse(0, 0, 11, 5);
  canvas.setTextColor(0xFF0000);
  canvas.text(4, 5, "A<B");
  const std::string svg = canvas.svg();

  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"", 0),
            0u)
      << svg;
  EXPECT_TRUE(svg.ends_with("</svg>"));
  EXPECT_NE(svg.find("<polygon points=\"1,2 10,2 5,9\" fill=\"#00FF00\" stroke=\"#000000\"/>"),
            std::string::npos)
      << svg;
  // Boxes leave out their right and bottom edge.
  EXPECT_NE(svg.find("<rect x=\"2\" y=\"3\" width=\"9\" height=\"4\" fill=\"#FF0000\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<ellipse cx=\"5\" cy=\"2\" rx=\"5\" ry=\"2\" fill=\"#FF0000\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("fill=\"#0000FF\">A&lt;B</text>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("<defs>"), std::string::npos);  // no hatch, no pattern
}

TEST(SvgCanvas, HatchBrushesBecomeOnePatternEach) {
  SvgCanvas canvas(20, 20, "c7");
  const std::array<CanvasPoint, 4> square = {{{0, 0}, {9, 0}, {9, 9}, {0, 9}}};
  canvas.setBrushColor(0x0000FF);
  canvas.setBrushStyle(BrushStyle::DiagCross);
  canvas.setBackgroundColor(0x000000);
  canvas.setBackgroundOpaque(true);
  canvas.polygon(square);
  canvas.polygon(square);  // the same brush: the same pattern
  canvas.setBrushStyle(BrushStyle::BDiagonal);
  canvas.setBrushColor(0xFFFFFF);
  canvas.polygon(square);
  canvas.setBackgroundOpaque(false);
  canvas.polygon(square);  // transparent gaps: another pattern
  canvas.setBrushStyle(BrushStyle::Solid);
  canvas.polygon(square);
  const std::string svg = canvas.svg();

  EXPECT_EQ(occurrences(svg, "<pattern "), 3) << svg;
  // Ids count up in order of first use: h0 serves the two equal DiagCross squares, h1 the opaque
  // BDiagonal and h2 the transparent one.
  EXPECT_EQ(occurrences(svg, "fill=\"url(#c7-h0)\""), 2) << svg;
  EXPECT_EQ(occurrences(svg, "fill=\"url(#c7-h1)\""), 1) << svg;
  EXPECT_EQ(occurrences(svg, "fill=\"url(#c7-h2)\""), 1) << svg;
  EXPECT_NE(svg.find("<pattern id=\"c7-h0\""), std::string::npos);
  // An opaque hatch paints its gaps in the background colour first.
  const size_t h0 = svg.find("<pattern id=\"c7-h0\"");
  // Cut down to this one pattern, so that a colour used by another pattern or shape cannot satisfy
  // the checks.
  const std::string first = svg.substr(h0, svg.find("</pattern>", h0) - h0);
  EXPECT_NE(first.find("fill=\"#000000\""), std::string::npos) << first;
  EXPECT_NE(first.find("stroke=\"#FF0000\""), std::string::npos) << first;
  const size_t h2 = svg.find("<pattern id=\"c7-h2\"");
  const std::string last = svg.substr(h2, svg.find("</pattern>", h2) - h2);
  EXPECT_EQ(last.find("<rect"), std::string::npos) << last;
  // White is the line colour of the later hatches, where it must appear as a stroke; as a fill it
  // may appear only once.
  EXPECT_EQ(occurrences(svg, "fill=\"#FFFFFF\""), 1) << svg;  // the solid square
}

}  // namespace
}  // namespace qd
