// Loading a maneuver file in the main window: ESC stops it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "gui/WindowFixture.h"
#include "list/ManeuverFiles.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class LoadingViewTest : public test::MainWindowFixture {};

TEST_F(LoadingViewTest, EscapeInTheWindowStopsLoading) {
  ASSERT_TRUE(ready());
  const fs::path file = configDir / "many.txt";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 5000; ++i) out << "R U F'\r\n";
  }
  window->activateWindow();
  CubeList& list = window->control().list;
  QString captionWhileLoading;
  // Runs at the first chance loading gives the event loop, as a key press by the user would.
  QTimer::singleShot(0, window.get(), [&] {
    captionWhileLoading = window->windowTitle();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &esc);
  });
  const LoadResult r = loadManeuverFile(list, file);
  EXPECT_EQ(r.outcome, LoadOutcome::Cancelled);
  EXPECT_GE(r.lines, 1);
  EXPECT_LT(r.lines, 5000);
  EXPECT_EQ(list.count(), r.lines);
  EXPECT_EQ(captionWhileLoading, QStringLiteral("loading cube 1, press ESC to cancel... many.txt - "
                                                "Quadrelle 4.64"));
  // Part of the file is no copy of it: saving would drop the rest.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("*many.txt - Quadrelle 4.64"));

  // The next load starts afresh: the ESC of the last one does not stop it.
  list.modified = false;
  test::whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  const LoadResult again = loadManeuverFile(list, file);
  EXPECT_EQ(again.outcome, LoadOutcome::Loaded);
  EXPECT_EQ(list.count(), r.lines + 5000);
}

}  // namespace
}  // namespace qd
