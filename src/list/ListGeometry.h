// The arithmetic of the list display, apart from any widget: which rows are visible, how the
// fixed 1000000 range of the vertical bar maps to pixels, the wheel step, which entry a click
// is on, what a row's maneuver line says, and where printed cubes go on the page.
#pragma once

#include <functional>
#include <string>

#include "cube/ColorScheme.h"

namespace qd {

class Canvas;
class CubeList;
class ListEntry;

constexpr int kScrollRange = 1000000;
constexpr int kScrollBarSize = 17;
constexpr int kListContentWidth = 650;
constexpr int kRowControlSets = 16;
constexpr int kPicturePixelsHigh = 96;  // 24 units of facelet size 4

// max(paint height + scrollY, 108 x count + 16).
int contentHeight(int count, int paintHeight, int scrollY);

// The rows a paint draws; empty when first > last (an empty list).
struct RowRange {
  int first = 0;
  int last = -1;
  int size() const { return last - first + 1; }
};
RowRange visibleRows(int count, int paintHeight, int scrollY);

// The vertical bar's position and steps for the current offsets.
struct VerticalBar {
  int position = 0;
  int smallStep = 1;
  int largeStep = 1;
  // The visible part in bar units, unclamped: a bar whose page is this long has a thumb as
  // long, relative to its groove, as the visible part is relative to the content.
  int pageStep = 1;
};
VerticalBar verticalBar(int contentHeight, int paintHeight, int scrollY);
// scrollY for a bar position.
int scrollYForPosition(int position, int contentHeight, int paintHeight);
// The bar position after a wheel turn by delta (positive: up), clamped to the range.
int wheelPosition(int position, int delta, int contentHeight, int paintHeight);
// scrollX for a horizontal bar position out of maximum, for content contentWidth pixels wide.
int scrollXForPosition(int position, int maximum, int paintWidth,
                       int contentWidth = kListContentWidth);

// The entry a click at (x, y) on the paint box is on, or -1. A left click must hit the picture;
// a right click also counts in the gap below it.
int entryAt(int x, int y, int scrollX, int scrollY, int count, bool rightButton);

// The maneuver line of a row: the optimal or two-phase maneuver, inverted when the row shows
// the generator (a status text stays as it is). An optimal entry whose search is not running
// and that has no optimal maneuver shows its two-phase maneuver.
std::string rowManeuverText(const ListEntry& entry);
// The optimal search log as its hint shows it: one line per finished depth. The log keeps its
// lines apart with carriage returns, which a hint would not break at.
std::string searchLogText(const std::string& log);

// ---- printing, six cubes a page ----
struct PrintLayout {
  int b = 0;  // pixels per centimetre: the margin
  int d = 0;  // facelet size of a printed cube
};
// std::invalid_argument for a page too small to hold six cubes.
PrintLayout printLayout(int dpi, int pageHeight);
// The printed generator: the inverted optimal maneuver of an optimal entry, else (and for an
// optimal entry that has only a status) the inverted two-phase maneuver.
std::string printedGenerator(const ListEntry& entry);

struct PrintTarget {
  Canvas& canvas;
  // Starts a new page; false when the printer refused (printing stops, the error is the caller's).
  std::function<bool()> newPage;
  // Called before each cube so the window stays alive.
  std::function<void()> processPending;
};
// Prints every entry (or the selected ones) in list order: number, name, generator and the
// cube picture at facelet size d in the colour scheme; the entries' own places on the list stay
// as they are. Returns the number of cubes printed.
int printCubes(CubeList& list, bool selectedOnly, const PrintLayout& layout, PrintTarget target,
               const ColorScheme& scheme);

}  // namespace qd
