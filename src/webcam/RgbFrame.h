// A camera frame as the recognition sees it: 24-bit RGB pixels, three bytes each in the order
// red, green, blue, lines from the top. The capture front ends convert whatever the device
// delivers into this form; the recognition never sees a toolkit image.
#pragma once

#include <cstdint>
#include <vector>

namespace qd {

struct RgbFrameView {
  const uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one line to the next, at least 3 * width

  const uint8_t* line(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

// A frame that owns its pixels (tests, the command line, the file-backed source).
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 * width * height bytes

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
  uint8_t* pixel(int x, int y) { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
  RgbFrameView view() const { return {rgb.data(), width, height, width * 3}; }
};

}  // namespace qd
