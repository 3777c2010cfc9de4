// The cube picture: F, U and R as a three-dimensional view, L to its left, D below and B at the
// upper right; 33 by 24 units of faceletSize.
#include <array>

#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"
#include "platform/Canvas.h"

namespace qd {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// The scanner preview shows the values it recognised in fixed colours, whatever the scheme.
constexpr std::array<uint32_t, 7> kScannerPalette = {
    0x0000FF,  // red
    0x0080FF,  // orange
    0xFF0000,  // blue
    0x008000,  // dark green
    0x00FFFF,  // yellow
    0xFFFFFF,  // white
    0x808080,  // grey
};

// The four corners of sticker k of a face, in drawing units c, relative to the picture origin.
std::array<CanvasPoint, 4> stickerPolygon(int face, int k, int c) {
  const int x = k % 3;
  const int y = k / 3;
  switch (face) {
    case U: {
      const int px = c * (3 * x - 2 * y + 15);
      const int py = 2 * c * y;
      return {{{px, py}, {px + 3 * c, py}, {px + c, py + 2 * c}, {px - 2 * c, py + 2 * c}}};
    }
    case R: {
      const int px = c * (2 * x + 18);
      const int py = c * (3 * y - 2 * x + 6);
      return {{{px, py}, {px + 2 * c, py - 2 * c}, {px + 2 * c, py + c}, {px, py + 3 * c}}};
    }
    default: {
      // The flat faces: top-left corner of the face in units of c.
      static constexpr int kOrigin[6][2] = {{0, 0}, {0, 0}, {9, 6}, {9, 15}, {0, 6}, {24, 0}};
      const int px = c * (3 * x + kOrigin[face][0]);
      const int py = c * (3 * y + kOrigin[face][1]);
      return {{{px, py}, {px + 3 * c, py}, {px + 3 * c, py + 3 * c}, {px, py + 3 * c}}};
    }
  }
}

// Bounding box (x1, y1, x2, y2) of the dot that shows a centre's twist t, relative to the
// picture origin: it sits at the middle of the top, right, bottom or left side of the centre.
std::array<int, 4> twistDot(int face, int t, int c) {
  switch (face) {
    case U: {
      const std::array<int, 4> box[4] = {{33 * c / 2, 2 * c, 35 * c / 2, 3 * c},
                                         {17 * c, 5 * c / 2, 18 * c, 7 * c / 2},
                                         {31 * c / 2, 3 * c, 33 * c / 2, 4 * c},
                                         {15 * c, 5 * c / 2, 16 * c, 7 * c / 2}};
      return box[t];
    }
    case R: {
      const std::array<int, 4> box[4] = {{41 * c / 2, 25 * c / 4, 43 * c / 2, 29 * c / 4},
                                         {21 * c, 26 * c / 4, 22 * c, 30 * c / 4},
                                         {83 * c / 4, 31 * c / 4, 87 * c / 4, 35 * c / 4},
                                         {20 * c, 31 * c / 4, 21 * c, 35 * c / 4}};
      return box[t];
    }
    default: {
      const CanvasPoint p = stickerPolygon(face, 4, c)[0];
      const int x0 = p.x;
      const int y0 = p.y;
      const std::array<int, 4> box[4] = {{x0 + c, y0, x0 + 2 * c, y0 + c},
                                         {x0 + 2 * c, y0 + c, x0 + 3 * c, y0 + 2 * c},
                                         {x0 + c, y0 + 2 * c, x0 + 2 * c, y0 + 3 * c},
                                         {x0, y0 + c, x0 + c, y0 + 2 * c}};
      return box[t];
    }
  }
}

}  // namespace

void FaceletCube::draw(Canvas& cv, const CubePlacement& at, const ColorScheme& colors, int dx,
                       int dy) const {
  const int c = at.faceletSize;
  const int displayMask = at.displayMask;
  const int x0 = at.left - dx;
  const int y0 = at.top - dy;

  for (int i = 0; i < kFacelets; ++i) {
    const int face = faceletFace(i);
    const int k = i % 9;
    const bool isEdge = k % 2 == 1;
    const bool isCorner = k != 4 && !isEdge;
    const uint8_t v = facelets[i];

    BrushStyle style = BrushStyle::Solid;
    uint32_t color = colors[kFreeColorIndex];
    if (((displayMask & 1) && isEdge) || ((displayMask & 2) && isCorner)) {
      // masked: drawn as free
    } else if (v <= kFreeFacelet) {
      color = (displayMask & 4) ? kScannerPalette[v] : colors[v];
    } else if (v < kMarkerFacelet) {
      style = BrushStyle::DiagCross;
      color = colors[v - kHatched];
    } else if (v == kMarkerFacelet) {
      style = BrushStyle::BDiagonal;
      color = colors[U];
    }

    std::array<CanvasPoint, 4> poly = stickerPolygon(face, k, c);
    for (CanvasPoint& p : poly) p = {p.x + x0, p.y + y0};
    cv.setBrushColor(color);
    cv.setBrushStyle(style);
    if (style == BrushStyle::Solid) {
      cv.polygon(poly);
    } else {
      cv.setBackgroundColor(kBlack);
      cv.setBackgroundOpaque(true);
      cv.polygon(poly);
      cv.setBackgroundOpaque(false);
    }

    if (k == 4 && centerTwistMode) {
      const std::array<int, 4> box = twistDot(face, centerTwists[face] % 4, c);
      cv.setBrushColor(kBlack);
      cv.setBrushStyle(BrushStyle::Solid);
      cv.ellipse(x0 + box[0], y0 + box[1], x0 + box[2], y0 + box[3]);
    }
  }
  cv.setBrushStyle(BrushStyle::Solid);
  cv.setBrushColor(kWhite);
}

}  // namespace qd
