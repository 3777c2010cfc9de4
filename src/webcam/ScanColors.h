// The six colour classes the scanner tells apart, how it draws them and the labels
// "Solve Scanned Cube" gives the stickers (100 + class).
#pragma once

#include <cstdint>
#include <string_view>

namespace qd {

enum ScanColor : int {
  kScanRed = 0,
  kScanOrange = 1,
  kScanBlue = 2,
  kScanGreen = 3,
  kScanYellow = 4,
  kScanWhite = 5,
};
constexpr int kScanUnresolved = -1;
constexpr int kScanColors = 6;
constexpr int kLabelBase = 100;  // label of a sticker = 100 + its class

// The class's colour on the camera frame (white is drawn black there, so that it shows on a
// white sticker); grey for an unresolved sticker. 0x00BBGGRR.
uint32_t scanFrameColor(int scanColor);
// The class's colour as a face colour: white is white.
uint32_t scanFaceColor(int scanColor);
// "re", "or", "bl", "gr", "ye", "wh", or "??".
std::string_view scanColorLabel(int scanColor);
// The letter "?status" reports: "r", "o", "b", "g", "y", "w", or "x".
char scanStatusLetter(int scanColor);

}  // namespace qd
