#include "mainwindow/MainWindowView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace qd {
namespace {

TEST(MainWindowView, ShowsItsCaptionAndAFileMenuWhoseExitCloses) {
  int argc = 1;
  char name[] = "main_window_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  MainWindowView window;
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("untitled.txt - Quadrelle 4.64"));

  const QList<QAction*> menus = window.menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text().remove('&'), QStringLiteral("File"));
  const QList<QAction*> items = menus[0]->menu()->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->text().remove('&'), QStringLiteral("Exit"));

  items[0]->trigger();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qd
