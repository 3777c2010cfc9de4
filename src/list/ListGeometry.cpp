#include "list/ListGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "platform/Canvas.h"

namespace qd {

namespace {

int roundToInt(double v) { return static_cast<int>(std::lround(v)); }
int clampStep(int v) { return std::clamp(v, 1, 32767); }

// Floor division, so that clicks above the first row never land on it.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr int kPrintRowUnits = 30;  // a printed cube takes 30 facelet sizes of the page
constexpr int kPrintPageUnits = 174;

}  // namespace

int contentHeight(int count, int paintHeight, int scrollY) {
  return std::max(paintHeight + scrollY, kRowHeight * count + 16);
}

RowRange visibleRows(int count, int paintHeight, int scrollY) {
  if (count <= 0) return {};
  RowRange r;
  r.first = std::min(std::max((scrollY - kFirstRowTop) / kRowHeight, 0), count - 1);
  r.last = std::min(std::max((paintHeight + scrollY - kFirstRowTop) / kRowHeight, 0), count - 1);
  return r;
}

VerticalBar verticalBar(int contentHeight, int paintHeight, int scrollY) {
  VerticalBar bar;
  const int hidden = contentHeight - paintHeight;
  bar.position = roundToInt(double(scrollY) / std::max(1, hidden) * kScrollRange);
  if (hidden <= 0) return bar;
  bar.smallStep = clampStep(roundToInt(double(kScrollRange) * kRowHeight / hidden / 10));
  bar.largeStep = clampStep(roundToInt(paintHeight * 0.95 * kScrollRange / hidden));
  // Capped so that range + page stays well inside an int.
  bar.pageStep = static_cast<int>(
      std::clamp<double>(std::round(double(paintHeight) * kScrollRange / hidden), 1, 1e9));
  return bar;
}

int scrollYForPosition(int position, int contentHeight, int paintHeight) {
  const int hidden = contentHeight - paintHeight;
  if (hidden <= 0) return 0;
  return roundToInt(double(position) / kScrollRange * hidden);
}

int wheelPosition(int position, int delta, int contentHeight, int paintHeight) {
  const int hidden = contentHeight - paintHeight;
  if (hidden <= 0) return 0;
  const long long step =
      std::max<long long>(1, static_cast<long long>(std::abs(delta)) * 400000 / hidden);
  const long long moved = delta > 0 ? position - step : position + step;
  return static_cast<int>(std::clamp<long long>(moved, 0, kScrollRange));
}

int scrollXForPosition(int position, int maximum, int paintWidth, int contentWidth) {
  const int a = contentWidth - paintWidth;
  if (a <= 0 || maximum <= 0) return 0;
  return roundToInt(double(position) / maximum * a);
}

int entryAt(int x, int y, int scrollX, int scrollY, int count, bool rightButton) {
  const int yy = y + scrollY - kFirstRowTop;
  const int xx = x + scrollX;
  if (yy < 0 || xx < kEntryLeft || xx > kEntryLeft + 132) return -1;
  const int i = floorDiv(yy, kRowHeight);
  if (i >= count) return -1;
  if (!rightButton && yy % kRowHeight > kPicturePixelsHigh) return -1;
  return i;
}

namespace {

// An optimal entry shows the optimal maneuver, or while its search works, the search's status.
// A status with no search behind it ("Status: Not running" after a stop) says nothing about the
// cube; the two-phase maneuver found before stands in its place, so a stopped search of hours
// does not hide what is known. Without a two-phase maneuver the status is all there is.
bool showsOptimalText(const ListEntry& entry, bool whileRunning) {
  if (!entry.optimal) return false;
  if (!isStatusText(entry.optimalManeuver) || entry.solverManeuver.empty()) return true;
  return whileRunning && entry.running && !isNotRunningStatus(entry.optimalManeuver);
}

}  // namespace

std::string rowManeuverText(const ListEntry& entry) {
  if (showsOptimalText(entry, true))
    return entry.showSolver ? entry.optimalManeuver : entry.inverseOptimalManeuver();
  return entry.showSolver ? entry.solverManeuver : entry.inverseSolverManeuver();
}

std::string searchLogText(const std::string& log) {
  std::string text;
  text.reserve(log.size());
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '\r') {
      text += '\n';
      if (i + 1 < log.size() && log[i + 1] == '\n') ++i;  // a CR LF pair is one break
    } else {
      text += log[i];
    }
  }
  return text;
}

PrintLayout printLayout(int dpi, int pageHeight) {
  PrintLayout layout;
  layout.b = roundToInt(dpi / 2.54);
  layout.d = (pageHeight - 2 * layout.b) / kPrintPageUnits;
  if (dpi <= 0 || layout.d <= 0)
    throw std::invalid_argument("The printer page is too small to print cubes on.");
  return layout;
}

std::string printedGenerator(const ListEntry& entry) {
  // A page keeps no status: it prints the best generator known.
  return showsOptimalText(entry, false) ? entry.inverseOptimalManeuver()
                                        : entry.inverseSolverManeuver();
}

int printCubes(CubeList& list, bool selectedOnly, const PrintLayout& layout, PrintTarget target,
               const ColorScheme& scheme) {
  const int b = layout.b;
  const int d = layout.d;
  int n = 0;
  for (int i = 0; i < list.count(); ++i) {
    const ListEntry& e = list.entry(i);
    if (selectedOnly && !e.selected) continue;
    if (target.processPending) target.processPending();
    if (n > 0 && n % 6 == 0 && !target.newPage()) return n;
    const int top = b + kPrintRowUnits * d * (n % 6);
    Canvas& cv = target.canvas;
    cv.setTextColor(0x000000);
    cv.text(2 * b, top, std::to_string(n + 1) + ".");
    cv.text(2 * b + 25 * d, top + 11 * d, e.name);
    cv.text(2 * b + 21 * d, top + 16 * d, printedGenerator(e));

    e.draw(cv, {2 * b, top, d, e.placement.displayMask}, scheme);
    ++n;
  }
  return n;
}

}  // namespace qd
