/*
 * Drives a live main window with mouse presses, menu signals and close requests, then checks the
 * control's state, the selection, a printed PDF and the questions asked. Each test gets a new
 * window and an empty configuration directory named after the test. Start-up finishes inside the
 * event loop, so a test calls ready() before it relies on the tables or fills the list. A modal
 * box blocks the call that opens it, so whenBoxOpens has to come before that call.
 */
#include "mainwindow/MainWindowView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/QtMainLoop.h"
#include "mainwindow/CubeListView.h"
#include "support/GuiApp.h"
#include "support/TableSetup.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class MainWindowViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::guiApp(); }

  void SetUp() override {
    configDir =
        fs::temp_directory_path() /
        ("qd-window-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(configDir);
    fs::create_directories(configDir);
    // The window is built on *loop, so the loop is made first and, in TearDown, released last.
    loop = std::make_unique<QtMainLoop>();
    window = std::make_unique<MainWindowView>(*loop,
                                              MainControlSetup{test::testDataDir(), configDir, {}});
    window->show();
  }
  void TearDown() override {
    // A test that left its window open gets it closed here without a question that nobody answers:
    // the list counts as unmodified, the save hook does nothing, and a box that still opens is
    // answered with Yes.
    if (window && !window->control().closed) {
      window->control().list.modified = false;
      window->control().closeHooks.saveList = [](CubeList&) { return false; };
      whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
      window->close();
    }
    window.reset();
    loop.reset();
    fs::remove_all(configDir);
  }

  // Tests done() before each round of events, so a condition that already holds returns at once.
  // After 120 seconds it gives up with false, which makes a stuck start-up a failed assertion and
  // not a hanging test.
  static bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(120000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // True means only that loading has ended. The state may still be something other than Ready, so
  // the start-up test checks that separately.
  bool ready() {
    return runUntil([this] {
      return window->control().startUp.state != TablesState::NotLoaded &&
             !window->control().startUp.busy;
    });
  }
  // Runs `act` on the next message box as soon as it is up.
  static void whenBoxOpens(std::function<void(QMessageBox&)> act) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
      // The timer also fires inside the nested event loop of a modal box, which is how `act`
      // reaches the box while the caller is blocked. Until a box is up, the check repeats every 5
      // ms.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        QTimer::singleShot(5, *poll);
        return;
      }
      act(*box);
    };
    QTimer::singleShot(0, *poll);
  }
  void addCubes(int n) {
    CubeList& list = window->control().list;
    // Only two positions alternate, so cube 3 repeats cube 1; the check for equivalent cubes is
    // off while they are added.
    list.isomorphismCheck = false;
    for (int i = 0; i < n; ++i) {
      FaceletCube c(i % 2 ? "R U F'" : "L2 D B");
      c.name = "cube " + std::to_string(i + 1);
      ASSERT_TRUE(list.AddCube(c, false, false, false, 0, false));
    }
  }
  void click(int row, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier,
             int yInRow = 20) {
    QWidget* box = window->listView().paintBox();
    // Rows are 108 pixels apart after a margin of 8: row 2 with the default offset gives y = 8 +
    // 216 + 20 = 244.
    const QPointF at(30, 8 + 108 * row + yInRow);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), button, button, mods);
    QApplication::sendEvent(box, &press);
  }
  std::vector<int> selected() const {
    std::vector<int> out;
    const CubeList& list = window->control().list;
    for (int i = 0; i < list.count(); ++i)
      if (list.entry(i).selected) out.push_back(i);
    return out;
  }

  fs::path configDir;
  std::unique_ptr<QtMainLoop> loop;
  std::unique_ptr<MainWindowView> window;
};

TEST_F(MainWindowViewTest, StartUpWithTheTablesReachesTheReadyState) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.txt - Quadrelle 4.64"));
  ASSERT_TRUE(ready());
  const StartUp& s = window->control().startUp;
  EXPECT_EQ(s.state, TablesState::Ready) << s.tableError;
  EXPECT_TRUE(s.commands.addAndSolve);
  EXPECT_TRUE(s.fileMenuEnabled);
  EXPECT_FALSE(window->progressBar()->isVisible());
  QStringList menus;
  for (QAction* a : window->menuBar()->actions()) {
    // The ampersands mark the keyboard mnemonics and would spoil the comparison with the plain
    // names.
    menus << a->text().remove('&');
    if (a->text().remove('&') == QStringLiteral("File")) {
      EXPECT_TRUE(a->menu()->isEnabled());
    }
  }
  EXPECT_EQ(menus, (QStringList{"File", "Edit", "Run", "Options", "Help"}));
  // With an empty list nothing can be saved or printed.
  emit window->menuBar()->actions()[0]->menu()->aboutToShow();
  EXPECT_FALSE(window->action("Print All Cubes")->isEnabled());
  EXPECT_FALSE(window->action("Save Maneuvers...")->isEnabled());
}

TEST_F(MainWindowViewTest, ListClicksSelectPlainShiftAndCtrl) {
  ASSERT_TRUE(ready());
  addCubes(4);
  click(0, Qt::LeftButton);
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  // Shift extends the selection from the row clicked before, 0, to row 2. Ctrl then adds row 3 and
  // keeps the rest, and a plain click drops everything but its own row.
  click(2, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  click(3, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
  click(1, Qt::LeftButton);
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  // The gap below a picture is outside every entry.
  click(1, Qt::LeftButton, Qt::NoModifier, 100);
  // The offset 100 put the click at y = 8 + 108 + 100 = 216, below the picture of row 1 but above
  // row 2, which starts at 224.
  EXPECT_EQ(selected(), std::vector<int>{});
  // Each visible row has its controls, serving its entry.
  EXPECT_EQ(window->listView().rowOfSet(3), 3);
  // Four cubes fill rows 0 to 3, so row 4 has no controls.
  EXPECT_EQ(window->listView().rowOfSet(4), -1);
}

TEST_F(MainWindowViewTest, ARightClickOpensTheCubeMenuEvenInTheGap) {
  ASSERT_TRUE(ready());
  addCubes(2);
  // The same spot in the gap clears the selection on a left click, but a right click there still
  // belongs to row 1.
  click(1, Qt::RightButton, Qt::NoModifier, 100);
  EXPECT_EQ(window->control().list.popupIndex, 1);
  EXPECT_TRUE(window->cubeMenu()->isVisible());
  window->cubeMenu()->hide();
}

TEST_F(MainWindowViewTest, PrintingSevenSelectedCubesGivesATwoPagePdf) {
  ASSERT_TRUE(ready());
  addCubes(8);
  CubeList& list = window->control().list;
  for (int i = 0; i < 7; ++i) list.entry(i).selected = true;
  const fs::path pdf = configDir / "cubes.pdf";
  window->printer().setOutputFormat(QPrinter::PdfFormat);
  window->printer().setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(window->printCubes(true));
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
  // search.
  const QString content = QString::fromLatin1(file.readAll());
  // The [^s] keeps out the /Pages node of the page tree, so that only the page objects are
  // counted.
  EXPECT_EQ(content.count(QRegularExpression("/Type\\s*/Page[^s]")), 2);
}

TEST_F(MainWindowViewTest, ClosingWithUnsavedCubesAsksTheSaveQuestion) {
  ASSERT_TRUE(ready());
  addCubes(1);
  window->control().list.modified = true;
  QString asked;
  whenBoxOpens([&](QMessageBox& box) {
    asked = box.text();
    box.button(QMessageBox::Cancel)->click();
  });
  // Returns once the box has been answered. Cancel must leave both the window and its list as they
  // were.
  window->close();
  EXPECT_EQ(asked, QStringLiteral("Do you want to save the cubes in the Main Window before "
                                  "exiting Quadrelle?"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->control().list.count(), 1);

  // No closes the window without saving. The control is then marked closed, so TearDown does not
  // close it a second time.
  whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->control().closed);
}

}  // namespace
}  // namespace qd
