// Where the nine measuring squares of a face lie on a frame. The grid is centred on the frame;
// its squares are 2h + 1 pixels wide (h = an eighth of half the frame height), and the pitch
// factors set their distance in units of h.
#pragma once

namespace qd {

struct ScanSquare {
  int x = 0;  // left edge of the frame drawn around the square
  int y = 0;  // top edge
  int h = 0;  // the square spans x .. x + 2h + 1 and y .. y + 2h + 1; pixels inside are measured
};

constexpr int kDefaultGridPitch = 5;
constexpr int kGridPitchXLimit = 9;
constexpr int kGridPitchYLimit = 7;

// Square of column 0..2 and row 0..2 on a frame of width x height pixels.
ScanSquare gridSquare(int width, int height, int pitchX, int pitchY, int column, int row);

}  // namespace qd
