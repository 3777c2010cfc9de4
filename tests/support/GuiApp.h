// One QApplication per test program, made on first use, for the widget and painting tests,
// and a helper to answer the message boxes they open.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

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

// Looks for the message box and, until it is up, asks the timer to look again with a copy of
// itself: nothing refers back to the poll, so it and `act` are freed once the box is answered.
struct BoxPoll {
  std::function<void(QMessageBox&)> act;
  void operator()() const {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      QTimer::singleShot(5, BoxPoll{act});
      return;
    }
    act(*box);
  }
};

// Runs `act` on the next message box as soon as it is up (the box is modal, so the test's
// own code only goes on once it has been answered).
inline void whenBoxOpens(std::function<void(QMessageBox&)> act) {
  QTimer::singleShot(0, BoxPoll{std::move(act)});
}

// Runs `act` on the next modal dialog of type T as soon as it is up.
template <typename T>
void whenDialogOpens(std::function<void(T&)> act) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, poll] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(5, *poll);
      return;
    }
    act(*dialog);
  };
  QTimer::singleShot(0, *poll);
}

}  // namespace qd::test
