#include "gui/MainWindowView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "app/QtMainLoop.h"
#include "gui/CubeListView.h"
#include "gui/FaceletEditorView.h"
#include "gui/WindowFixture.h"
#include "list/ListEntry.h"
#include "list/ListGeometry.h"
#include "support/CubeSetup.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

class MainWindowViewTest : public test::MainWindowFixture {};

TEST_F(MainWindowViewTest, StartUpWithTheTablesReachesTheReadyState) {
  // Until the tables are there, nothing that starts a search can be chosen.
  QMenu* edit = window->menuBar()->actions()[1]->menu();
  // The items are enabled or disabled when the menu is about to show. Sending the signal refreshes
  // them without opening a popup that would have to be closed again.
  emit edit->aboutToShow();
  EXPECT_FALSE(window->action("Add Random Cubes...")->isEnabled());
  EXPECT_FALSE(window->action("Start Autorun for Two-Phase-Solver")->isEnabled());
  EXPECT_FALSE(window->editorView().button("Add and Solve")->isEnabled());
  ASSERT_TRUE(ready());
  // The states read before are out of date once the tables are there, so the menu is refreshed
  // again.
  emit edit->aboutToShow();
  EXPECT_TRUE(window->action("Add Random Cubes...")->isEnabled());
  EXPECT_TRUE(window->action("Start Autorun for Two-Phase-Solver")->isEnabled());
  EXPECT_TRUE(window->editorView().button("Add and Solve")->isEnabled());
  const StartUp& s = window->control().startUp;
  EXPECT_EQ(s.state, TablesState::Ready) << s.tableError;
  EXPECT_TRUE(s.commands.addAndSolve);
  EXPECT_TRUE(s.fileMenuEnabled);
  EXPECT_FALSE(window->progressBar()->isVisible());
  QStringList menus;
  for (QAction* a : window->menuBar()->actions()) {
    // The ampersand marks the shortcut letter and is no part of the visible name.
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

// `quadrelle FILE`: the file is loaded once the tables are there, as "Load Maneuvers..." loads
// it, titles included; a file that cannot be read is an error box and an empty list.
TEST_F(MainWindowViewTest, AFileGivenAtStartIsLoadedOnceTheTablesAreThere) {
  const fs::path file = configDir / "given.txt";
  {
    std::ofstream out(file);
    out << "R U R' U' //first\nF2 D' //second\n";
  }
  window->openAfterStartUp(file);
  // Not before the start-up, which may still ask its first-run question.
  EXPECT_EQ(window->control().list.count(), 0);
  ASSERT_TRUE(ready());
  ASSERT_TRUE(runUntil([this] { return window->control().list.count() == 2; }));
  EXPECT_EQ(window->control().list.entry(0).name, "first");
  EXPECT_EQ(window->control().list.entry(1).name, "second");
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("given.txt")))
      << window->windowTitle().toStdString();

  // Once the start-up is over, a file opens at once; a missing one says so.
  bool errorShown = false;
  whenBoxOpens([&errorShown](QMessageBox& box) {
    errorShown = box.windowTitle() == QStringLiteral("Error");
    box.button(QMessageBox::Ok)->click();
  });
  window->control().list.modified = false;
  window->openAfterStartUp(configDir / "missing.txt");
  EXPECT_TRUE(errorShown);
  EXPECT_EQ(window->control().list.count(), 2);
}

TEST_F(MainWindowViewTest, ListClicksSelectPlainShiftAndCtrl) {
  ASSERT_TRUE(ready());
  addCubes(4);
  click(0, Qt::LeftButton);
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  // Shift takes the range from the last clicked entry, 0, up to 2. Ctrl then adds 3 alone, and a
  // plain click drops everything but its own entry.
  click(2, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  click(3, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
  click(1, Qt::LeftButton);
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  // The gap below a picture is outside every entry.
  click(1, Qt::LeftButton, Qt::NoModifier, 100);
  EXPECT_EQ(selected(), std::vector<int>{});
  // Each visible row has its controls, serving its entry.
  EXPECT_EQ(window->listView().rowOfSet(3), 3);
  // Four cubes have the indices 0 to 3, so entry 4 has no row.
  EXPECT_EQ(window->listView().rowOfSet(4), -1);
}

TEST_F(MainWindowViewTest, ARightClickOpensTheCubeMenuEvenInTheGap) {
  ASSERT_TRUE(ready());
  addCubes(2);
  // The same offset clears the selection with the left button; with the right one the entry above
  // the gap still counts as the target.
  click(1, Qt::RightButton, Qt::NoModifier, 100);
  EXPECT_EQ(window->control().list.popupIndex, 1);
  EXPECT_TRUE(window->cubeMenu()->isVisible());
  window->cubeMenu()->hide();
}

TEST_F(MainWindowViewTest, PrintingSevenSelectedCubesGivesATwoPagePdf) {
  ASSERT_TRUE(ready());
  addCubes(8);
  CubeList& list = window->control().list;
  // Seven of the eight cubes are selected, which is more than one page holds.
  for (int i = 0; i < 7; ++i) list.entry(i).selected = true;
  const fs::path pdf = configDir / "cubes.pdf";
  window->printer().setOutputFormat(QPrinter::PdfFormat);
  // Output goes to a file in the test's own folder, so no real printer is needed.
  window->printer().setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(window->printCubes(true));
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Latin-1 turns every byte into one character, so the binary parts of the PDF cannot upset the
  // search.
  const QString content = QString::fromLatin1(file.readAll());
  // Counts the page objects. The last part of the pattern leaves out "/Type /Pages", the node that
  // only groups them.
  EXPECT_EQ(content.count(QRegularExpression("/Type\\s*/Page[^s]")), 2);
}

// The row controls are reused for whichever entries are on the screen. The keyboard focus
// stays with its entry's control as the list scrolls, not with a place on the screen.
TEST_F(MainWindowViewTest, TheKeyboardFocusFollowsItsEntryWhenTheListScrolls) {
  ASSERT_TRUE(ready());
  addCubes(12);
  CubeListView& view = window->listView();
  const auto setOfRow = [&view](int row) {
    for (int k = 0; k < view.controlSets(); ++k)
      if (view.rowOfSet(k) == row) return k;
    return -1;
  };
  ASSERT_EQ(setOfRow(1), 1);
  view.runButton(1)->setFocus();
  ASSERT_EQ(window->focusWidget(), view.runButton(1));
  // One row further down: row 1 is now served by the first set.
  view.scrollToRow(view.rowOfSet(0) + [&] {
    int shown = 0;
    while (shown < view.controlSets() && view.rowOfSet(shown) >= 0) ++shown;
    return shown;
  }());
  ASSERT_EQ(setOfRow(1), 0) << "the list scrolled by one row";
  EXPECT_EQ(window->focusWidget(), view.runButton(0));
  // Out of sight, the list itself keeps the focus: no other entry's control gets it.
  view.scrollToRow(11);
  ASSERT_EQ(setOfRow(1), -1);
  EXPECT_EQ(window->focusWidget(), view.paintBox());
}

// "Printer Setup..." prints nothing: its button confirms the settings.
TEST_F(MainWindowViewTest, PrinterSetupConfirmsWithOkNotPrint) {
  QAction* setup = window->action("Printer Setup...");
  ASSERT_NE(setup, nullptr);
  QStringList texts;
  test::whenDialogOpens<QPrintDialog>([&](QPrintDialog& d) {
    for (QAbstractButton* b : d.findChild<QDialogButtonBox*>()->buttons()) texts << b->text();
    d.reject();
  });
  setup->trigger();
  EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join('|').toStdString();
  EXPECT_FALSE(texts.join('|').remove('&').contains(QStringLiteral("Print")))
      << texts.join('|').toStdString();
}

TEST_F(MainWindowViewTest, TheWebPageWithPicturesFollowsSaveAsHtmlInTheFileMenu) {
  ASSERT_TRUE(ready());
  QMenu* file = window->menuBar()->actions()[0]->menu();
  QStringList items;
  for (QAction* a : file->actions()) items << a->text().remove('&');
  const qsizetype html = items.indexOf(QStringLiteral("Save as HTML.."));
  // indexOf gives -1 for a missing item, which would make the next index 0 and compare the wrong
  // entry.
  ASSERT_GE(html, 0) << items.join('|').toStdString();
  ASSERT_LT(html + 1, items.size());
  EXPECT_EQ(items[html + 1], QStringLiteral("Save as Web Page with Pictures..."));
  QAction* pictures = window->action("Save as Web Page with Pictures...");
  emit file->aboutToShow();
  EXPECT_FALSE(pictures->isEnabled());  // nothing to show
  addCubes(1);
  emit file->aboutToShow();
  EXPECT_TRUE(pictures->isEnabled());
}

TEST_F(MainWindowViewTest, TheRowButtonGoesOnPassAfterPassUntilTheStopLength) {
  ASSERT_TRUE(ready());
  MainControl& c = window->control();
  c.twoPhaseOptions.StopAtButtonClick(19);
  // A cube whose first two-phase maneuver is longer than 19 moves.
  std::mt19937 rng(12);
  ListEntry cube;
  cube.fromCubieCube(test::randomCube(rng));
  c.list.isomorphismCheck = false;
  ASSERT_TRUE(c.list.AddCube(cube, true, false, false, 0, false));
  ListEntry& e = c.list.entry(0);
  int nextPasses = 0;
  // The handler counts the messages that ask for another pass. It refers to a local variable, so
  // it has to be removed before the test ends.
  const MainLoop::HandlerId counter = loop->addMessageHandler(
      [&](int msg, intptr_t, intptr_t) { nextPasses += msg == MsgNextPass ? 1 : 0; });
  window->listView().runButton(0)->click();
  ASSERT_TRUE(e.running);
  ASSERT_TRUE(runUntil([&] { return !e.running; }));
  loop->removeMessageHandler(counter);
  EXPECT_LE(e.twoPhaseLength, 19);
  // Without this check, a cube solved within 19 moves in its first pass would pass the test and
  // show nothing about going on.
  EXPECT_GE(nextPasses, 1) << "one pass only";
}

TEST_F(MainWindowViewTest, TheOptimalAutorunStartsTheNextCubeWhenASearchEnds) {
  ASSERT_TRUE(ready());
  MainControl& c = window->control();
  c.list.isomorphismCheck = false;
  // Positions two moves from solved keep the optimal searches short.
  for (const char* m : {"R U", "F D'", "L2 B"})
    ASSERT_TRUE(c.list.AddCube(ListEntry(m), false, false, false, 0, false));
  c.options.maxAutorunThreads = 32;  // whatever threads the platform runs besides
  c.autorun.StartAutomodusforOptimalSolver1Click();
  // From here on only the ends of the searches can start the other cubes.
  c.autorun.timer.setInterval(24 * 3600 * 1000);
  // The autorun has to switch itself off once no cube is left to solve.
  ASSERT_TRUE(runUntil([&] { return !c.autorun.optimalOn(); }));
  for (int i = 0; i < c.list.count(); ++i)
    EXPECT_TRUE(isProvenOptimal(c.list.entry(i))) << c.list.entry(i).optimalManeuver;
  // The autorun switched itself off: its line and its menu item follow at once.
  EXPECT_FALSE(window->autorunStatus()->isVisible());
  EXPECT_EQ(window->action("Start Autorun for Optimal Solver")->text().remove('&'),
            QStringLiteral("Start Autorun for Optimal Solver"));
  EXPECT_TRUE(window->action("Start Autorun for Two-Phase-Solver")->isEnabled());
}

// "Stop Autorun for Optimal Solver" asks about the optimal search it left running on a random
// cube (hours of work); the answer Yes stops it, and the row goes back to the two-phase
// maneuver known before instead of "Status: Not running".
TEST_F(MainWindowViewTest, StoppingTheOptimalAutorunCanStopItsSearchAndKeepsTheKnownManeuver) {
  ASSERT_TRUE(ready());
  MainControl& c = window->control();
  std::mt19937 rng(31);
  FaceletCube cube;
  cube.fromCubieCube(test::randomCube(rng));
  ASSERT_TRUE(c.list.AddCube(cube, true, true, false, 0, false));
  ListEntry& e = c.list.entry(0);
  ASSERT_TRUE(runUntil([&] { return !e.running; }));
  const std::string twoPhase = e.solverManeuver;
  ASSERT_FALSE(twoPhase.empty());

  c.options.maxAutorunThreads = 32;  // whatever threads the platform runs besides
  QAction* item = window->action("Start Autorun for Optimal Solver");
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(e.running && e.optimal);
  QString question;
  whenBoxOpens([&](QMessageBox& box) {
    question = box.text();
    box.button(QMessageBox::Yes)->click();
  });
  item->trigger();
  EXPECT_EQ(question.toStdString(),
            "The optimal solver still works on 1 cube that the autorun started. Stop these "
            "searches too?");
  EXPECT_FALSE(c.autorun.optimalOn());
  ASSERT_TRUE(runUntil([&] { return !e.running; }));
  EXPECT_EQ(e.optimalManeuver, "Status: Not running");
  EXPECT_EQ(rowManeuverText(e), twoPhase);
}

// "Generate WCA Scramble" finds the five generators with the stop length 21 and then gives
// the user's stop length back, so that later solves are not cut short at 21 moves.
TEST_F(MainWindowViewTest, AWcaScrambleLeavesTheUsersStopLength) {
  ASSERT_TRUE(ready());
  MainControl& c = window->control();
  c.twoPhaseOptions.StopAtButtonClick(19);
  QAction* item = window->action("Generate WCA Scramble");
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_EQ(c.list.count(), 5);
  EXPECT_EQ(c.options.stopAt.load(), 21);
  ASSERT_TRUE(runUntil([&] {
    for (int i = 0; i < c.list.count(); ++i)
      if (c.list.entry(i).running) return false;
    return true;
  }));
  for (int i = 0; i < 5; ++i) {
    EXPECT_LE(c.list.entry(i).twoPhaseLength, 21);
    EXPECT_FALSE(c.list.entry(i).solverManeuver.empty());
  }
  EXPECT_EQ(c.options.stopAt.load(), 19);
}

// While thousands of random cubes are added the window says so (wait cursor, the progress in
// the status bar) and what cannot run meanwhile is off, Ctrl+S ("Save Maneuvers...") included:
// a save from inside the adding would write half the cubes and call the list saved.
TEST_F(MainWindowViewTest, AddingRandomCubesShowsTheBusyWindow) {
  ASSERT_TRUE(ready());
  MainControl& c = window->control();
  addCubes(1);
  QAction* save = window->action("Save Maneuvers...");
  QAction* clear = window->action("Clear Main Window");
  ASSERT_TRUE(save && clear);
  // The menus follow the list when they open.
  for (QAction* a : {save, clear}) emit qobject_cast<QMenu*>(a->parent())->aboutToShow();
  ASSERT_TRUE(save->isEnabled() && clear->isEnabled());
  struct Seen {
    bool busy = false, cursor = false, save = true, clear = true, addButton = true;
    QString status;
  } seen;
  test::whenDialogOpens<QInputDialog>([&](QInputDialog& dialog) {
    dialog.setTextValue(QStringLiteral("5000"));
    // Runs at the first moment the adding hands control to the event loop.
    QTimer::singleShot(0, [&] {
      seen.busy = window->showsBusy();
      seen.cursor = QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      seen.save = save->isEnabled();
      seen.clear = clear->isEnabled();
      seen.addButton = c.addButtonEnabled(true);
      seen.status = window->statusBar()->currentMessage();
    });
    dialog.accept();
  });
  window->action("Add Random Cubes...")->trigger();
  EXPECT_EQ(c.list.count(), 5001);
  EXPECT_TRUE(seen.busy);
  EXPECT_TRUE(seen.cursor);
  EXPECT_FALSE(seen.save);
  EXPECT_FALSE(seen.clear);
  EXPECT_FALSE(seen.addButton);
  EXPECT_EQ(seen.status.toStdString(), "Adding random cubes: 1000 of 5000. Press ESC to stop.");
  // Done: all back.
  EXPECT_FALSE(window->showsBusy());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(save->isEnabled() && clear->isEnabled());
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowViewTest, ASearchResultMarksTheTitleWithoutAUserAction) {
  ASSERT_TRUE(ready());
  MainControl& c = window->control();
  std::mt19937 rng(7);
  FaceletCube cube;
  cube.fromCubieCube(test::randomCube(rng));
  ASSERT_TRUE(c.list.AddCube(cube, true, false, false, 0, false));
  // Cleared after the cube is added, so that only the search result can set it again.
  c.list.modified = false;
  ListEntry& e = c.list.entry(0);
  window->listView().runButton(0)->click();
  ASSERT_TRUE(e.running);
  ASSERT_TRUE(runUntil([&] { return !e.running; }));
  EXPECT_TRUE(c.list.modified) << e.solverManeuver << "|" << e.twoPhaseLength;
  // The star in front of the name stands for unsaved changes.
  EXPECT_EQ(window->windowTitle().toStdString(), "*untitled.txt - Quadrelle 4.64");
}

TEST_F(MainWindowViewTest, EveryMenuItemHasAStatusTipThatTheStatusBarShows) {
  ASSERT_TRUE(ready());
  for (QAction* m : window->menuBar()->actions()) {
    for (QAction* a : m->menu()->actions()) {
      // Separators and hidden items are never pointed at, so they need no tip.
      if (a->isSeparator() || !a->isVisible()) continue;
      EXPECT_FALSE(a->statusTip().isEmpty()) << a->text().toStdString();
    }
  }
  for (QMenu* popup : {window->listMenu(), window->cubeMenu()})
    for (QAction* a : popup->actions()) {
      if (!a->isSeparator()) {
        EXPECT_FALSE(a->statusTip().isEmpty()) << a->text().toStdString();
      }
    }
  QAction* load = window->action("Load Maneuvers...");
  // Shows the tip the way pointing at the item would, without moving a mouse.
  load->showStatusText(window.get());
  EXPECT_EQ(window->statusBar()->currentMessage(), load->statusTip());
}

TEST_F(MainWindowViewTest, ClosingWithUnsavedCubesAsksTheSaveQuestion) {
  ASSERT_TRUE(ready());
  addCubes(1);
  // Set by hand, so the question does not depend on how the cube was added.
  window->control().list.modified = true;
  QString asked;
  // Cancel has to leave both the window and the cube in place.
  whenBoxOpens([&](QMessageBox& box) {
    asked = box.text();
    box.button(QMessageBox::Cancel)->click();
  });
  window->close();
  EXPECT_EQ(asked, QStringLiteral("Do you want to save the cubes in the Main Window before "
                                  "exiting Quadrelle?"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->control().list.count(), 1);

  // The earlier answer served one box only, so the second close needs its own. No closes the
  // window without saving.
  whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->control().closed);
}

}  // namespace
}  // namespace qd
