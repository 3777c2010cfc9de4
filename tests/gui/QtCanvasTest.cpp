#include "gui/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "cube/CubeDefs.h"
#include "list/ListEntry.h"
#include "support/GuiApp.h"

namespace qd {
namespace {

constexpr int kSize = 10;  // facelet size of the test pictures
constexpr const ColorScheme& colorScheme = kDefaultColorScheme;

class QtCanvasTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::guiApp(); }

  // The cube drawn at (0, 0) on a white image.
  QImage render(const FaceletCube& cube) {
    QImage image(33 * kSize + 1, 24 * kSize + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    cube.draw(canvas, {0, 0, kSize, 0}, colorScheme);
    return image;
  }

  // The colours inside the flat sticker whose top-left corner is (x, y), border left out.
  static std::set<QRgb> stickerColours(const QImage& image, int x, int y) {
    std::set<QRgb> seen;
    for (int py = y + 2; py < y + 3 * kSize - 1; ++py)
      for (int px = x + 2; px < x + 3 * kSize - 1; ++px) seen.insert(image.pixel(px, py));
    return seen;
  }
  static QRgb rgb(uint32_t schemeColour) { return toQColor(schemeColour).rgb(); }
};

TEST_F(QtCanvasTest, SchemeColoursConvertFromBgr) {
  EXPECT_EQ(toQColor(0x0080FF), QColor(0xFF, 0x80, 0x00));
  EXPECT_EQ(toQColor(0xFF0000), QColor(0x00, 0x00, 0xFF));
}

TEST_F(QtCanvasTest, SolidStickersFillWithTheirSchemeColour) {
  const QImage image = render(ListEntry());
  // The F face is flat with its top-left corner at (9, 6) units; its centre sticker one in.
  EXPECT_EQ(stickerColours(image, 12 * kSize, 9 * kSize), std::set<QRgb>{rgb(colorScheme[F])});
  // D below it.
  EXPECT_EQ(stickerColours(image, 12 * kSize, 18 * kSize), std::set<QRgb>{rgb(colorScheme[D])});
}

// Hatched stickers show their colour in the hatch and black in its gaps, never the white
// below the picture.
TEST_F(QtCanvasTest, HatchedStickersShowColourOnOpaqueBlack) {
  struct Case {
    uint8_t value;
    uint32_t colour;
  };
  for (const Case& c : {Case{kHatched + R, colorScheme[R]}, Case{kMarkerFacelet, colorScheme[U]}}) {
    ListEntry cube;
    cube.facelets[9 * F] = c.value;  // the F sticker at the face's top-left
    const QImage image = render(cube);
    EXPECT_EQ(stickerColours(image, 9 * kSize, 6 * kSize),
              (std::set<QRgb>{rgb(c.colour), qRgb(0, 0, 0)}))
        << int(c.value);
  }
}

TEST_F(QtCanvasTest, WithoutAPainterNothingIsDrawnAndNothingBreaks) {
  QtCanvas canvas;
  FaceletCube().draw(canvas, {0, 0, kSize, 0}, colorScheme);
  canvas.text(0, 0, "1.");
  EXPECT_EQ(canvas.painter(), nullptr);
}

TEST_F(QtCanvasTest, TextIsWrittenBelowAndRightOfItsPoint) {
  QImage image(100, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    canvas.setTextColor(0x000000);
    canvas.text(50, 20, "WWW");
  }
  bool inkAbove = false, inkBelow = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        (y < 20 || x < 50 ? inkAbove : inkBelow) = true;
      }
  EXPECT_TRUE(inkBelow);
  EXPECT_FALSE(inkAbove);
}

}  // namespace
}  // namespace qd
