// Loads a 200,000-line maneuver file into the cube list, as "Load Maneuvers..." does: once
// into a list without a window and once into a list shown by the list widget in a window
// (offscreen unless QT_QPA_PLATFORM says otherwise), whose caption follows the progress.
// Prints the wall time of each.
//
// Usage: load_bench [LINES]
#include <unistd.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/QtMainLoop.h"
#include "gui/CubeListView.h"
#include "list/CubeList.h"
#include "list/ManeuverFiles.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Lines as a saved list holds them: solver results with their length and a name, an optimal
// one now and then, and a facelet line.
void writeFile(const fs::path& file, int lines) {
  static const char* const kMoves[] = {"U ", "U2 ", "U' ", "R ", "R2 ", "R' ", "F ", "F2 ", "F' ",
                                       "D ", "D2 ", "D' ", "L ", "L2 ", "L' ", "B ", "B2 ", "B' "};
  std::ofstream out(file, std::ios::binary);
  unsigned state = 12345;
  for (int i = 0; i < lines; ++i) {
    if (i % 50 == 49) {
      out << "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR \r\n";
      continue;
    }
    const int length = 18 + i % 4;
    for (int m = 0; m < length; ++m) {
      state = state * 1103515245u + 12345u;
      out << kMoves[(state >> 16) % 18];
    }
    out << " (" << length << (i % 10 == 0 ? "f*)" : "f)") << "   //cube " << i + 1 << "\r\n";
  }
}

double load(qd::CubeList& list, const fs::path& file, int expected) {
  const auto start = Clock::now();
  const qd::LoadResult r = qd::loadManeuverFile(list, file);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (r.outcome != qd::LoadOutcome::Loaded || list.count() != expected) {
    std::fprintf(stderr, "load_bench: loaded %d of %d lines\n", list.count(), expected);
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const fs::path file =
      fs::temp_directory_path() / ("quadrelle-load-bench-" + std::to_string(getpid()) + ".txt");
  writeFile(file, lines);
  std::printf("Loading %d lines (%.1f MB)\n", lines,
              static_cast<double>(fs::file_size(file)) / 1e6);

  {
    qd::HeadlessMainLoop loop;
    qd::ScriptedUi ui;
    qd::CubeList list(ui, loop);
    std::printf("%-28s %8.2f s\n", "list without a window", load(list, file, lines));
    list.CloseList();
  }
  {
    qd::QtMainLoop loop;
    qd::ScriptedUi ui;
    qd::CubeList list(ui, loop);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new qd::CubeListView(list, qd::kDefaultColorScheme, &window);
    layout->addWidget(view);
    QObject::connect(view, &qd::CubeListView::captionChanged, &window, &QWidget::setWindowTitle);
    window.resize(857, 503);
    window.show();
    QApplication::processEvents();
    std::printf("%-28s %8.2f s\n", "list shown in a window", load(list, file, lines));
    list.CloseList();
  }
  fs::remove(file);
  return 0;
}
