// One QApplication per test program, made on first use, for the widget and painting tests.
#pragma once

#include <QApplication>

namespace qd::test {

inline QApplication& guiApp() {
  static int argc = 1;
  static char name[] = "quadrelle_gui_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace qd::test
