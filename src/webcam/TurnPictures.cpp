#include "webcam/TurnPictures.h"

#include <array>

#include "platform/Canvas.h"

namespace qd {

namespace {

constexpr uint32_t kCubeFill = 0xE0E0E0;
constexpr uint32_t kCubeLine = 0x606060;
constexpr uint32_t kArrow = 0x0000C0;  // dark red

// An arrow along one axis, drawn as a shaft and a head; (x, y) is its tip, (dx, dy) the unit
// direction it points in, len its whole length.
void arrow(Canvas& c, int x, int y, int dx, int dy, int len) {
  const int px = -dy, py = dx;  // perpendicular
  const int head = 8, half = 6, shaft = 2;
  const int bx = x - dx * head, by = y - dy * head;  // base of the head
  const int ex = x - dx * len, ey = y - dy * len;    // tail
  const std::array<CanvasPoint, 7> pts = {{{x, y},
                                           {bx + px * half, by + py * half},
                                           {bx + px * shaft, by + py * shaft},
                                           {ex + px * shaft, ey + py * shaft},
                                           {ex - px * shaft, ey - py * shaft},
                                           {bx - px * shaft, by - py * shaft},
                                           {bx - px * half, by - py * half}}};
  c.setPenColor(kArrow);
  c.setBrushColor(kArrow);
  c.polygon(pts);
}

}  // namespace

bool hasTurnPicture(int face) { return face >= 0 && face < 5; }

void drawTurnPicture(Canvas& c, int face, int left, int top) {
  if (!hasTurnPicture(face)) return;
  constexpr int s = kTurnPictureSize;
  c.setBrushStyle(BrushStyle::Solid);
  c.setBackgroundOpaque(false);
  // The cube: front face and a glimpse of its top and right side.
  c.setPenColor(kCubeLine);
  c.setBrushColor(kCubeFill);
  const int f0x = left + 6, f0y = top + 10, fs = 18;
  const std::array<CanvasPoint, 4> topFace = {
      {{f0x, f0y}, {f0x + 6, f0y - 6}, {f0x + fs + 6, f0y - 6}, {f0x + fs, f0y}}};
  const std::array<CanvasPoint, 4> side = {{{f0x + fs, f0y},
                                            {f0x + fs + 6, f0y - 6},
                                            {f0x + fs + 6, f0y + fs - 6},
                                            {f0x + fs, f0y + fs}}};
  c.polygon(topFace);
  c.polygon(side);
  c.rectangle(f0x, f0y, f0x + fs + 1, f0y + fs + 1);
  const int mx = f0x + fs / 2, my = f0y + fs / 2;
  switch (face) {
    case 4:  // L: a quarter turn, the left side goes away from you
    case 2:  // F
    case 1:  // R
      arrow(c, left + 2, my, -1, 0, s - 6);
      break;
    case 0:  // U: tip the top away from you
      arrow(c, mx, top + 1, 0, -1, s - 4);
      break;
    case 3:  // D: tip the cube over, a half turn
      arrow(c, mx - 5, top + s - 2, 0, 1, s - 4);
      arrow(c, mx + 5, top + s - 2, 0, 1, s - 4);
      break;
    default:
      break;
  }
  (void)s;
}

}  // namespace qd
