// "Virtual Cube Solver" in the window: hidden until Ctrl+Alt+R, then shown on the web cam page
// for good; without an X display its click says why and starts nothing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>
#include <optional>
#include <string>

#include "gui/WebCamView.h"
#include "gui/WindowFixture.h"

namespace qd {
namespace {

class VirtualSolverViewTest : public test::MainWindowFixture {
 protected:
  void press(int key, Qt::KeyboardModifiers mods) {
    QApplication::setActiveWindow(window.get());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
  }
  QPushButton* button() { return window->webCamView().virtualSolverButton(); }
  bool shown() { return button()->isVisibleTo(&window->webCamView()); }
};

TEST_F(VirtualSolverViewTest, CtrlAltRShowsTheButtonForTheRestOfTheRun) {
  ASSERT_TRUE(ready());
  ASSERT_NE(button(), nullptr);
  EXPECT_EQ(button()->text(), "Virtual Cube Solver");
  EXPECT_FALSE(shown());
  // Neither R alone nor Ctrl+R or Ctrl+Shift+R is the key (Alt+R opens the Run menu).
  for (Qt::KeyboardModifiers mods :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
        Qt::ControlModifier | Qt::ShiftModifier}) {
    press(Qt::Key_R, mods);
    EXPECT_FALSE(shown());
  }
  window->pages()->setCurrentIndex(0);
  press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(window->pages()->currentWidget()->isAncestorOf(&window->webCamView()));
  EXPECT_TRUE(window->control().virtualSolver.buttonVisible());
  // Whatever the page does afterwards, the button stays.
  window->webCamView().updateControls();
  window->pages()->setCurrentIndex(0);
  press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(shown());
}

TEST_F(VirtualSolverViewTest, WithoutAnXDisplayTheClickSaysSoAndTypesNothing) {
  ASSERT_TRUE(ready());
  press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_TRUE(shown());
  std::optional<std::string> display, wayland;
  if (const char* d = std::getenv("DISPLAY")) display = d;
  if (const char* w = std::getenv("WAYLAND_DISPLAY")) wayland = w;
  ::unsetenv("DISPLAY");
  ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  std::string said;
  whenBoxOpens([&](QMessageBox& box) {
    said = box.text().toStdString();
    box.button(QMessageBox::Ok)->click();
  });
  button()->click();
  if (display) ::setenv("DISPLAY", display->c_str(), 1);
  if (wayland)
    ::setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
  else
    ::unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(said,
            "Keys cannot be typed into other programs: this Wayland session has no X display "
            "(XWayland is not running). Nothing was typed.");
  EXPECT_FALSE(window->control().virtualSolver.timerEnabled());
}

}  // namespace
}  // namespace qd
