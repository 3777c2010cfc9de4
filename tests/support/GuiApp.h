// One QApplication per test program, made on first use, for the widget and painting tests.
#pragma once

#include <QApplication>

namespace qd::test {

inline QApplication& guiApp() {
  static int argc = 1;
  static char name[] = "quadrelle_gui_test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a function-static QApplication would be torn down by the exit handlers
  // after Qt's own globals, which crashes the test program after its last test.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace qd::test
