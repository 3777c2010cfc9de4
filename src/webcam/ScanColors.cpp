#include "webcam/ScanColors.h"

#include <array>

namespace qd {

namespace {

constexpr std::array<uint32_t, kScanColors> kFaceColors = {
    0x0000FF,  // red
    0x0080FF,  // orange
    0xFF0000,  // blue
    0x008000,  // green
    0x00FFFF,  // yellow
    0xFFFFFF,  // white
};
constexpr uint32_t kGrey = 0x808080;

bool isClass(int c) { return c >= 0 && c < kScanColors; }

}  // namespace

uint32_t scanFrameColor(int scanColor) {
  if (!isClass(scanColor)) return kGrey;
  return scanColor == kScanWhite ? 0x000000 : kFaceColors[scanColor];
}

uint32_t scanFaceColor(int scanColor) {
  return isClass(scanColor) ? kFaceColors[scanColor] : kGrey;
}

std::string_view scanColorLabel(int scanColor) {
  static constexpr std::array<std::string_view, kScanColors> kLabels = {"re", "or", "bl",
                                                                        "gr", "ye", "wh"};
  return isClass(scanColor) ? kLabels[scanColor] : "??";
}

char scanStatusLetter(int scanColor) { return isClass(scanColor) ? "robgyw"[scanColor] : 'x'; }

}  // namespace qd
