// help_pictures DIR: draws the pictures of the user help that show the program's own drawing,
// with the same SVG canvas "Save as Web Page with Pictures..." uses, into DIR:
//   facelet-net.svg  the 54 facelets on the unfolded cube, each with its name (U1..B9) and its
//                    number 9 x face + k, as the web server, the 54-letter strings and
//                    `quadrelle incomplete` count them;
//   list-row.svg     one row of the cube list: the cube in perspective and its maneuver line.
// The test help_pictures_current compares doc/pictures with what this draws now, so a change
// of the drawing or the numbering cannot leave the help showing something else.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "cube/ColorScheme.h"
#include "list/ListEntry.h"
#include "list/ListGeometry.h"
#include "platform/SvgCanvas.h"

namespace {

constexpr const char* kFaceNames = "URFDLB";

// Where each face sits on the unfolded cube, in face widths: U above F, then L F R B, D below.
struct FaceCell {
  int column;
  int row;
};
constexpr FaceCell kNetCell[6] = {{1, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 1}, {3, 1}};

std::string faceletNet() {
  constexpr int s = 34;  // a sticker
  constexpr int gap = 4;
  constexpr int face = 3 * s + gap;
  qd::SvgCanvas canvas(4 * face + gap, 3 * face + gap, "net");
  for (int f = 0; f < 6; ++f) {
    for (int k = 0; k < 9; ++k) {
      const int x = gap + kNetCell[f].column * face + (k % 3) * s;
      const int y = gap + kNetCell[f].row * face + (k / 3) * s;
      canvas.setPenColor(0x000000);
      canvas.setBrushColor(qd::kDefaultColorScheme[f]);
      canvas.setBrushStyle(qd::BrushStyle::Solid);
      canvas.rectangle(x, y, x + s + 1, y + s + 1);
      // Black on every colour of the scheme but the dark ones (blue U, green D).
      canvas.setTextColor(f == 0 || f == 3 ? 0xFFFFFF : 0x000000);
      canvas.text(x + 4, y + 2, std::string(1, kFaceNames[f]) + std::to_string(k + 1));
      canvas.text(x + 4, y + 17, std::to_string(9 * f + k));
    }
  }
  return canvas.svg();
}

std::string listRow() {
  qd::ListEntry entry("R U R' U' F' U' F  // sledge");
  constexpr int c = qd::kPicturePixelsHigh / 24;
  entry.placement = {0, 0, c, 0};
  qd::SvgCanvas canvas(33 * c + 1 + 260, 24 * c + 1, "row");
  entry.draw(canvas, entry.placement, qd::kDefaultColorScheme);
  canvas.setTextColor(0x000000);
  canvas.text(33 * c + 12, 24, qd::rowManeuverText(entry));
  canvas.text(33 * c + 12, 48, entry.name);
  return canvas.svg();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: help_pictures DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, svg] :
       {std::pair{"facelet-net.svg", faceletNet()}, std::pair{"list-row.svg", listRow()}}) {
    std::ofstream out(dir / name, std::ios::binary);
    out << svg << '\n';
    if (!out.flush()) {
      std::cerr << "help_pictures: cannot write " << (dir / name).string() << "\n";
      return 1;
    }
  }
  return 0;
}
