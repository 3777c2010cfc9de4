// The small pictures beside the face buttons that show how to turn the cube before the next
// face is scanned: the cube as the user holds it, and an arrow for the turn that brings the
// face to the camera. L, F and R are reached by quarter turns about the vertical axis, U by
// tipping the top away, D by tipping the cube over. B, the first face, has no picture.
#pragma once

namespace qd {

class Canvas;

constexpr int kTurnPictureSize = 32;

bool hasTurnPicture(int face);
// Draws the picture of `face` into the square (left, top) .. + kTurnPictureSize.
void drawTurnPicture(Canvas& canvas, int face, int left, int top);

}  // namespace qd
