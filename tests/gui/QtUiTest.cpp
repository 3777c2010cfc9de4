#include "gui/QtUi.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/GuiApp.h"
#include "support/TestDir.h"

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

// Boxes without a title ("Do you really want to quit?", "Could not initialize capture
// device!"...) keep the title bar empty: the toolkit fills an empty title with the program's
// file name, "quadrelle".
TEST_F(QtUiTest, ABoxWithoutTitleDoesNotShowTheProgramsName) {
  QtUi ui;
  QString title = QStringLiteral("unset");
  whenBoxOpens([&](QMessageBox& box) {
    title = box.windowTitle();
    box.button(QMessageBox::Ok)->click();
  });
  ui.messageBox("Quadrelle is busy. Please wait.", "", MsgIcon::Warning, MsgButtons::Ok);
  EXPECT_FALSE(title.isEmpty()) << "an empty title gets the program's name";
  EXPECT_TRUE(title.trimmed().isEmpty()) << title.toStdString();
  EXPECT_NE(title, QCoreApplication::applicationName());
}

TEST_F(QtUiTest, EscapeGivesTheAnswerThatChangesNothing) {
  struct Case {
    MsgButtons buttons;
    MsgAnswer expected;
  };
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
  ui.setClipboardText("R U' F2  (3f)");
  EXPECT_EQ(ui.clipboardText(), "R U' F2  (3f)");
}

}  // namespace
}  // namespace qd

namespace qd {
namespace {

namespace fs = std::filesystem;

// File dialogs start where the user was last time and offer the name of the file in use.
TEST_F(QtUiTest, FileDialogsOpenInTheLastFolderAndOfferTheCurrentName) {
  const fs::path root = test::freshTestDir("qd-filedialog");
  fs::create_directories(root / "lists");
  fs::create_directories(root / "other");
  std::ofstream(root / "other" / "b.txt") << "R U\n";
  QtUi ui;
  fs::path current = root / "lists" / "cubes.txt";
  ui.setCurrentFile([&current] { return current; });

  // Nothing chosen yet: the folder of the current file, its name with the saved extension.
  QString folder, offered;
  test::whenDialogOpens<QFileDialog>([&](QFileDialog& d) {
    folder = d.directory().absolutePath();
    offered = d.selectedFiles().value(0);
    d.reject();
  });
  EXPECT_FALSE(ui.saveFileDialog("Save as HTML", "Html File (*.html)").has_value());
  EXPECT_EQ(folder, QString::fromStdString((root / "lists").string()));
  EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("cubes.html"));

  // A file chosen elsewhere makes that folder the start of the next dialog, open or save.
  test::whenDialogOpens<QFileDialog>([&](QFileDialog& d) {
    d.selectFile(QString::fromStdString((root / "other" / "b.txt").string()));
    static_cast<QDialog&>(d).accept();  // QFileDialog hides accept()
  });
  const auto chosen = ui.openFileDialog("Load Maneuvers", "Maneuver Textfile (*.txt)");
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, root / "other" / "b.txt");
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    test::whenDialogOpens<QFileDialog>([&](QFileDialog& d) {
      folder = d.directory().absolutePath();
      offered = d.selectedFiles().value(0);
      d.reject();
    });
    if (save)
      ui.saveFileDialog("Save Maneuvers", "Maneuver Textfile (*.txt)");
    else
      ui.openFileDialog("Load Maneuvers", "Maneuver Textfile (*.txt)");
    EXPECT_EQ(folder, QString::fromStdString((root / "other").string()));
    if (save) {
      EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("cubes.txt"));
    }
  }
  fs::remove_all(root);
}

TEST_F(QtUiTest, TheInputBoxIsWideEnoughForItsTitle) {
  QtUi ui;
  int width = 0, titleWidth = 0;
  test::whenDialogOpens<QInputDialog>([&](QInputDialog& d) {
    QFont bold = d.font();
    bold.setBold(true);
    titleWidth = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
    width = d.width();
    d.reject();
  });
  EXPECT_FALSE(ui.inputBox("Add Random Cubes", "Number of Cubes:", "10").has_value());
  EXPECT_GE(width, titleWidth + 140);
}

}  // namespace
}  // namespace qd
