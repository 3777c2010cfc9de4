// "Solve Scanned Cube": the scanned stickers become the facelet editor's cube and the colour
// scheme, and the cube is added to the list with its two-phase search started.
#pragma once

#include <functional>
#include <string>

#include "cube/ColorScheme.h"

namespace qd {

class CubeList;
class Scanner;
class Ui;

struct ScanTransferHooks {
  // "Empty" of the facelet editor (Automatic mode starts from an empty editor cube).
  std::function<void()> emptyEditor;
  // Show the "Facelet Editor" page.
  std::function<void()> showEditorPage;
  // The editor, the list and every cube picture are to be drawn anew.
  std::function<void()> repaint;
};

// BTransferCamClick. withSender: pressed on the page, so a stop of the automatic assignment, or
// a cube left with stickers of no colour, is shown in a "Web Cam" box with the reason; without, it
// is only stored in scanStatus (the web server, the keyboard automation). Returns scanStatus.
std::string BTransferCamClick(Scanner& scanner, CubeList& list, ColorScheme& scheme,
                              const ScanTransferHooks& hooks, bool withSender);

}  // namespace qd
