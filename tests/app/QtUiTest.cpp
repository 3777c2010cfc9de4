/*
 * Opens the message boxes of QtUi, answers them with a click or with Escape and checks the answer
 * returned; the clipboard is checked by writing and reading back. messageBox blocks until its box
 * is closed, so the answering action is handed to whenBoxOpens beforehand and runs while the call
 * is waiting.
 */
#include "app/QtUi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "support/GuiApp.h"

namespace qd {
namespace {

using test::whenBoxOpens;

class QtUiTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::guiApp(); }
};

TEST_F(QtUiTest, MessageBoxShowsTitleTextIconAndButtonsAndReturnsTheClick) {
  QtUi ui;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // The box is read while it is up, and the copies are compared after messageBox has returned.
  whenBoxOpens([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    buttons = box.standardButtons();
    box.button(QMessageBox::No)->click();
  });
  const MsgAnswer answer = ui.messageBox("Save <b>now</b>?", "Maneuver Window", MsgIcon::Question,
                                         MsgButtons::YesNoCancel);
  EXPECT_EQ(answer, MsgAnswer::No);
  EXPECT_EQ(title, "Maneuver Window");
  EXPECT_EQ(text, "Save <b>now</b>?");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST_F(QtUiTest, EscapeGivesTheAnswerThatChangesNothing) {
  struct Case {
    MsgButtons buttons;
    MsgAnswer expected;
  };
  // Escape gives Cancel where there is such a button, otherwise No, and Ok only when it is the
  // sole choice.
  for (const Case& c :
       {Case{MsgButtons::YesNoCancel, MsgAnswer::Cancel}, Case{MsgButtons::YesNo, MsgAnswer::No},
        Case{MsgButtons::Ok, MsgAnswer::Ok}}) {
    QtUi ui;
    whenBoxOpens([](QMessageBox& box) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&box, &esc);
      // A box without an escape button stays open: then it is closed the way a user can.
      if (box.isVisible()) box.close();
    });
    EXPECT_EQ(ui.messageBox("Do you really want to quit?", "", MsgIcon::Error, c.buttons),
              c.expected);
  }
}

TEST_F(QtUiTest, ClipboardRoundTrips) {
  QtUi ui;
  // The apostrophe and the double space have to survive the trip unchanged.
  ui.setClipboardText("R U' F2  (3f)");
  EXPECT_EQ(ui.clipboardText(), "R U' F2  (3f)");
}

}  // namespace
}  // namespace qd
