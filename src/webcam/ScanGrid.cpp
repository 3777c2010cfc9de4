#include "webcam/ScanGrid.h"

namespace qd {

ScanSquare gridSquare(int width, int height, int pitchX, int pitchY, int column, int row) {
  const int cx = width / 2;
  const int cy = height / 2;
  const int h = cy / 8;
  return {cx - h * (pitchX + 1) + pitchX * column * h, cy - h * (pitchY + 1) + pitchY * row * h, h};
}

}  // namespace qd
