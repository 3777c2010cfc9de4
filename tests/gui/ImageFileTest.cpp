/*
 * Checks that readRgbImage gives the size and the red, green and blue bytes of PNG and JPEG files,
 * and throws when the file is missing.
 */
#include "gui/ImageFile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "support/TestDir.h"

namespace qd {
namespace {

TEST(ImageFileTest, PngAndJpegFramesArriveAsRgbPixels) {
  const std::filesystem::path dir = test::freshTestDir("qd-image");
  QImage image(40, 30, QImage::Format_ARGB32);
  image.fill(QColor(200, 100, 30));
  // This odd pixel lies well away from (20, 20), so JPEG, which compresses in small blocks, cannot
  // smear it into the pixel sampled below.
  image.setPixelColor(3, 2, QColor(10, 20, 250));
  for (const char* name : {"frame.png", "frame.jpg"}) {
    const std::string path = (dir / name).string();
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    const RgbImage rgb = readRgbImage(path);
    EXPECT_EQ(rgb.width, 40);
    EXPECT_EQ(rgb.height, 30);
    RgbImage copy = rgb;
    const uint8_t* p = copy.pixel(20, 20);
    // JPEG is lossy: a few steps off.
    EXPECT_NEAR(p[0], 200, 6) << name;
    EXPECT_NEAR(p[1], 100, 6) << name;
    EXPECT_NEAR(p[2], 30, 6) << name;
    // Only PNG keeps a single pixel exactly.
    if (std::string(name) == "frame.png") {
      EXPECT_EQ(copy.pixel(3, 2)[2], 250);
    }
  }
  EXPECT_THROW(readRgbImage((dir / "missing.png").string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qd
