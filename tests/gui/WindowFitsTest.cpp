// The main window as a user on a Linux desktop meets it: texts that fit, a visible selection,
// scroll bars that tell the truth, the title, the usual keys, the help, settings dialogs with
// OK and Cancel, and what happens when the tables are declined.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <fstream>
#include <sstream>

#include "control/TableProgress.h"
#include "gui/DialogsView.h"
#include "gui/FaceletEditorView.h"
#include "gui/WindowFixture.h"
#include "settings/Options.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

// Drives a live main window through synthetic keys, mouse presses, menu actions and dialog
// buttons, then reads back titles, geometry, pixels, option values and the text of cube.ini. Tests
// that fill the list call addCubes() after waiting with ready(), and those that measure layout
// refresh or settle the view first. Message boxes get their answer registered before the action
// that opens them. A second fixture swaps in its own table loading to follow a user who declines
// the tables and creates them later.
class WindowFitsTest : public test::MainWindowFixture {
 protected:
  // The list gets the events a user's keys would (shortcuts included).
  void press(QWidget* target, int key) {
    // Qt gives a widget keyboard focus only inside the active window, so activation comes before
    // setFocus(). sendEvent() delivers at once, and callers can check the result without running
    // the event loop.
    QApplication::setActiveWindow(window.get());
    target->setFocus();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  // Handling one event can queue others, such as a layout after a show, hence several passes. The
  // number is fixed: this waits for no condition, which is what runUntil() is for.
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // A file that does not exist or cannot be opened gives an empty string, so a check that some
  // text is absent also holds before cube.ini is first written.
  static std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// ---- the title ----

TEST_F(WindowFitsTest, TheTitleMarksUnsavedChangesAndIsUntitledAfterClearing) {
  ASSERT_TRUE(ready());
  CubeList& list = window->control().list;
  // The path is only set, not opened. The caption keeps its last part: "/somewhere/cubes.txt"
  // shows as "cubes.txt".
  list.currentFileName = "/somewhere/cubes.txt";
  list.resetCaption();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("cubes.txt - Quadrelle 4.64"));
  addCubes(2);
  window->action("Sort Cubes by Pattern Name")->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("*cubes.txt - Quadrelle 4.64"));
  // The answer has to be registered first: the list is checked right after trigger(), so the box
  // must be answered while trigger() is still running.
  whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  window->action("Clear Main Window")->trigger();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.txt - Quadrelle 4.64"));
}

// ---- keys ----

TEST_F(WindowFitsTest, StandardShortcutsAndMnemonics) {
  // Standard keys instead of literal ones, because Qt maps them to the bindings of the platform
  // the test runs on.
  const struct {
    const char* item;
    QKeySequence::StandardKey key;
  } keys[] = {
      {"Load Maneuvers...", QKeySequence::Open}, {"Save Maneuvers...", QKeySequence::Save},
      {"Print All Cubes", QKeySequence::Print},  {"Exit", QKeySequence::Quit},
      {"Contents", QKeySequence::HelpContents},  {"Delete selected Cubes", QKeySequence::Delete},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.item);
    ASSERT_NE(window->action(k.item), nullptr);
    EXPECT_EQ(window->action(k.item)->shortcut(), QKeySequence(k.key));
  }
  // Every menu and every item has a mnemonic, none used twice in one menu.
  for (QAction* m : window->menuBar()->actions()) {
    SCOPED_TRACE(m->text().toStdString());
    EXPECT_TRUE(m->text().contains('&'));
    // A new set for each menu: the same letter may serve in two menus, but not twice in one.
    QSet<QChar> used;
    for (QAction* a : m->menu()->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const qsizetype at = a->text().indexOf('&');
      // indexOf() gives -1 for a text without '&'. Stopping here keeps the next line from taking
      // the first letter for a mnemonic.
      ASSERT_GE(at, 0) << a->text().toStdString();
      // Mnemonics ignore case, so "&Load" and "De&lete" would both count as 'l' and clash.
      const QChar c = a->text().at(at + 1).toLower();
      EXPECT_FALSE(used.contains(c)) << a->text().toStdString();
      used.insert(c);
    }
  }
}

TEST_F(WindowFitsTest, DeleteRemovesTheSelectedCubesButNotWhileTypingAName) {
  ASSERT_TRUE(ready());
  addCubes(3);
  window->listView().refresh();
  click(1, Qt::LeftButton);
  ASSERT_EQ(selected(), std::vector<int>{1});
  // In a name box the key deletes a character, not cubes.
  auto* name = window->listView().paintBox()->findChild<QLineEdit*>();
  ASSERT_NE(name, nullptr);
  // The name box has the focus while row 1 is still selected, so a Delete that reached the list
  // would bring the count down to 2.
  press(name, Qt::Key_Delete);
  EXPECT_EQ(window->control().list.count(), 3);
  press(window->listView().paintBox(), Qt::Key_Delete);
  EXPECT_EQ(window->control().list.count(), 2);
  // The count alone would accept the loss of a wrong row. With "cube 2" gone from index 1, "cube
  // 3" moves up into its place.
  EXPECT_EQ(window->control().list.entry(1).name, "cube 3");
}

// ---- help and about ----

TEST_F(WindowFitsTest, ContentsOpensTheHelpInTheBrowserOrSaysWhyNot) {
  QUrl opened;
  // Stands in for the browser start: it records the address and reports success, so no browser
  // opens during the test.
  window->openUrl = [&opened](const QUrl& url) {
    opened = url;
    return true;
  };
  window->action("Contents")->trigger();
  ASSERT_TRUE(opened.isLocalFile());
  EXPECT_TRUE(opened.toLocalFile().endsWith(QStringLiteral("doc/index.html")));
  EXPECT_TRUE(QFile::exists(opened.toLocalFile()));

  // Returning false plays a browser that fails to start, which must lead to the message box
  // answered below.
  window->openUrl = [](const QUrl&) { return false; };
  QString text;
  whenBoxOpens([&text](QMessageBox& box) {
    text = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  window->action("Contents")->trigger();
  EXPECT_TRUE(text.startsWith(QStringLiteral("No web browser could be started")))
      << text.toStdString();
}

TEST_F(WindowFitsTest, TheAboutBoxHasNoMadeUpAddress) {
  auto* about = window->findChild<AboutView*>();
  ASSERT_NE(about, nullptr);
  for (QLabel* label : about->findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains(QStringLiteral("example"))) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(QStringLiteral("mailto"))) << label->text().toStdString();
  }
}

// ---- settings dialogs ----

TEST_F(WindowFitsTest, SettingsDialogsWriteCubeIniOnOkOnly) {
  // A reference to the live option, so later loads see what the dialog did; the next line keeps
  // the starting value for comparison.
  const StopLength& stopAt = window->control().options.stopAt;
  const int savedStopAt = stopAt.load();
  const fs::path ini = configDir / "cube.ini";
  auto* dialog = window->findChild<TwoPhaseOptionsView*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->findChild<QDialogButtonBox*>(), nullptr);
  // Opens the dialog through its menu item, picks the choice by its visible text and presses the
  // given button. Triggering the item must return with the dialog still open, as the clicks come
  // after it.
  const auto choose22AndPress = [&](QDialogButtonBox::StandardButton which) {
    window->action("Two-Phase-Algorithm...")->trigger();
    for (QRadioButton* b : dialog->findChildren<QRadioButton*>())
      if (b->text() == QStringLiteral("22 moves")) b->click();
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
  };
  // Cancel has to be tried before OK: once OK has written stopAt=22, the check that the text is
  // missing from cube.ini could no longer hold.
  choose22AndPress(QDialogButtonBox::Cancel);
  EXPECT_EQ(stopAt.load(), savedStopAt);
  EXPECT_FALSE(fileText(ini).find("stopAt=22") != std::string::npos);
  EXPECT_FALSE(dialog->isVisible());
  // Reopened, it shows the setting as it is, not the cancelled choice.
  window->action("Two-Phase-Algorithm...")->trigger();
  for (QRadioButton* b : dialog->findChildren<QRadioButton*>())
    if (b->text() == QStringLiteral("22 moves")) {
      // Compares with the saved value instead of expecting false, so the check also holds if 22
      // was the setting from the start.
      EXPECT_EQ(b->isChecked(), savedStopAt == 22);
    }
  dialog->hide();

  choose22AndPress(QDialogButtonBox::Ok);
  EXPECT_EQ(stopAt.load(), 22);
  EXPECT_NE(fileText(ini).find("stopAt=22"), std::string::npos);

  auto* threads = window->findChild<AutorunThreadsView*>();
  ASSERT_NE(threads, nullptr);
  ASSERT_NE(threads->findChild<QDialogButtonBox*>(), nullptr);
  EXPECT_NE(threads->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), nullptr);

  // "Threads per optimal search" sits in the same dialog and is written on "OK" only.
  auto* perSearch = threads->findChild<QSpinBox*>();
  ASSERT_NE(perSearch, nullptr);
  EXPECT_EQ(perSearch->value(), window->control().options.optimalThreads);
  perSearch->setValue(3);
  // This dialog is never shown here; click() on an enabled button emits its signal even while the
  // button is hidden.
  threads->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(fileText(ini).find("OptimalSearchThreads=3"), std::string::npos);
  // Set anew so that the OK step does not depend on whether Cancel put the old value back into the
  // box.
  perSearch->setValue(3);
  threads->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(window->control().options.optimalThreads, 3);
  EXPECT_NE(fileText(ini).find("OptimalSearchThreads=3"), std::string::npos);
}

TEST_F(WindowFitsTest, TheSearchTypeSaysMainWindow) {
  auto* start = window->findChild<StartSearchView*>();
  ASSERT_NE(start, nullptr);
  QStringList texts;
  for (QRadioButton* b : start->findChildren<QRadioButton*>()) texts << b->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Optimal Solver - Main Window")));
  // Joining the texts lets one case-sensitive search cover all the buttons at once.
  EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("WIndows")));
}

// ---- texts fit ----

TEST_F(WindowFitsTest, DialogsAreWiderThanTheirTitles) {
  for (QDialog* d : window->findChildren<QDialog*>()) {
    if (d->windowTitle().isEmpty() || qobject_cast<StatisticsView*>(d)) continue;
    SCOPED_TRACE(d->windowTitle().toStdString());
    // The title bar is not drawn by the dialog, so its text is estimated in a bold copy of the
    // dialog's font, with 100 pixels to spare. A title 180 pixels wide asks for a minimum width of
    // 280.
    QFont bold = d->font();
    bold.setBold(true);
    EXPECT_GE(d->minimumWidth(), QFontMetrics(bold).horizontalAdvance(d->windowTitle()) + 100);
  }
}

TEST_F(WindowFitsTest, RowTextsFitAtTheDefaultSize) {
  ASSERT_TRUE(ready());
  addCubes(2);
  CubeList& list = window->control().list;
  list.entry(0).solverManeuver =
      "U' R' F' D' L' B' U' R' F' D' L' B' U' R' F' D' L' B' U' R' F'  (21f)";
  // One row shows its solver line and the other does not, so the checks below meet both row forms.
  list.entry(0).showSolver = true;
  list.entry(1).showSolver = false;
  window->listView().refresh();
  settle();
  CubeListView& view = window->listView();
  // The whole maneuver line is inside the list, so no horizontal bar is needed.
  QFont font = view.font();
  font.setPixelSize(11);
  // The text starts 160 pixels from the left, so this sum is its right end. A text 400 pixels wide
  // would need a paint box of at least 560.
  const int lineEnd = 160 + QFontMetrics(font).horizontalAdvance(
                                QString::fromStdString(list.entry(0).solverManeuver));
  EXPECT_LE(lineEnd, view.paintBox()->width());
  EXPECT_FALSE(view.horizontalBar()->isVisible());
  // The run button stands clear of the "optimal" box's text.
  for (int set = 0; set < 2; ++set) {
    QToolButton* run = view.runButton(set);
    // The box belonging to the button is found by height: visible and less than 10 pixels above or
    // below. For a button at y = 60 that means 51 to 69.
    QCheckBox* optimal = nullptr;
    for (QCheckBox* c : view.paintBox()->findChildren<QCheckBox*>())
      if (c->isVisible() && c->y() > run->y() - 10 && c->y() < run->y() + 10) optimal = c;
    ASSERT_NE(optimal, nullptr);
    // sizeHint() is the width the label needs, which can be more than the box was given; comparing
    // with width() would miss a covered text.
    EXPECT_GE(run->x(), optimal->x() + optimal->sizeHint().width());
  }
  // "Generator:" fits its button.
  for (QPushButton* b : view.paintBox()->findChildren<QPushButton*>()) {
    if (!b->isVisible()) continue;
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width());
  }
}

TEST_F(WindowFitsTest, StatisticsOpenAtTheStartOfTheirLines) {
  auto* stats = window->findChild<StatisticsView*>();
  ASSERT_NE(stats, nullptr);
  // 40 lines of 304 characters are meant to overflow the memo both ways. If they fitted, both bars
  // would stand at 0 whatever setLines() did.
  std::vector<std::string> lines(40, std::string(300, 'x') + " end");
  stats->setLines(lines);
  stats->show();
  settle();
  auto* memo = stats->findChild<QPlainTextEdit*>();
  EXPECT_EQ(memo->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
  stats->hide();
}

// ---- the list ----

TEST_F(WindowFitsTest, ASelectedRowIsFilledEdgeToEdge) {
  ASSERT_TRUE(ready());
  addCubes(2);
  click(0, Qt::LeftButton);
  settle();
  const QImage image = window->listView().paintBox()->grab().toImage();
  // Right of the picture and below the texts: the row colour, not the window's.
  const QPoint inSelected(150, 8 + 92), inOther(150, 8 + 108 + 92);
  EXPECT_EQ(image.pixelColor(inSelected), window->listView().selectionColor());
  // Guards against a selection colour that equals the plain background, which the check above
  // would accept.
  EXPECT_NE(image.pixelColor(inSelected), image.pixelColor(inOther));
}

TEST_F(WindowFitsTest, TheScrollThumbIsProportionalAndAddedRowsComeIntoView) {
  ASSERT_TRUE(ready());
  addCubes(10);
  window->listView().updateScrollBar();
  QScrollBar* bar = window->listView().verticalBar();
  // Ten rows of 108 plus 16 pixels of margin make 1096. A paint box 548 high would show half of
  // that, and the thumb should then fill half its track.
  const double visible = double(window->listView().paintBox()->height()) / (108 * 10 + 16);
  EXPECT_NEAR(double(bar->pageStep()) / (bar->maximum() + bar->pageStep()), visible, 0.01);
  EXPECT_EQ(window->listView().scrollY(), 0);

  for (const char* button : {"Add and Solve", "Add and Generate"}) {
    SCOPED_TRACE(button);
    // Index 8 is the first letter of the last word: 'S' gives "R U2 F", 'G' gives "R U2 F D", so
    // the two rounds add different cubes.
    window->control().editor.cube =
        ListEntry(std::string("R U2 F") + (button[8] == 'S' ? "" : " D"));
    window->editorView().button(button)->click();
    settle();
    const int last = window->control().list.count() - 1;
    // Lower edge of the new row as seen in the paint box. With 11 cubes, last is 10 and the edge
    // is 1196 minus the scroll position; the row's top, 108 higher, must not be cut off either.
    const int bottom = 108 * last + 8 + 108 - window->listView().scrollY();
    EXPECT_LE(bottom, window->listView().paintBox()->height() + 8);
    EXPECT_GE(bottom - 108, 0);
  }
}

TEST_F(WindowFitsTest, TheWindowCanBeMadeShort) {
  EXPECT_LT(window->minimumHeight(), 532);
  window->resize(window->width(), 400);
  settle();
  // Qt does not shrink a window below its minimum size, so this fails if any part of the layout
  // still demands more than 400 pixels.
  EXPECT_LE(window->height(), 400);
}

TEST_F(WindowFitsTest, TheSearchLogHintHasOneLinePerDepth) {
  ASSERT_TRUE(ready());
  addCubes(1);
  ListEntry& e = window->control().list.entry(0);
  e.optimal = true;
  // The log separates its lines with '\r', while the tool tip is split at '\n'. One line of start
  // values and two depths make 3 lines; left unconverted, the split would give 1.
  e.searchLog =
      "Pruning Table Start Values: 8 9 9\rdepth 10: 0.1 s  nodes: 20\rdepth 11: 0.4 s  nodes: 95";
  window->listView().refresh();
  QCheckBox* optimal = nullptr;
  for (QCheckBox* c : window->listView().paintBox()->findChildren<QCheckBox*>())
    if (c->isVisible()) optimal = c;
  ASSERT_NE(optimal, nullptr);
  EXPECT_EQ(optimal->toolTip().split('\n').size(), 3) << optimal->toolTip().toStdString();
}

TEST_F(WindowFitsTest, TheAutorunLineCountsAndClears) {
  ASSERT_TRUE(ready());
  addCubes(3);
  Autorun& a = window->control().autorun;
  // The fields are set by hand, so no search has to run. The caption holds only the 2; the "of 3"
  // is added by the window and matches the three cubes in the list.
  a.autoRunIdxVisible = true;
  a.autoRunIdxCaption = "Autorun Cube: 2";
  a.onChanged();  // as the autorun tells of its changes
  ASSERT_TRUE(runUntil([this] { return window->autorunStatus()->isVisible(); }));
  EXPECT_EQ(window->autorunStatus()->text(), QStringLiteral("Autorun Cube: 2 of 3"));
  a.autoRunIdxVisible = false;
  a.onChanged();
  ASSERT_TRUE(runUntil([this] { return !window->autorunStatus()->isVisible(); }));
  EXPECT_TRUE(window->autorunStatus()->text().isEmpty());
}

// ---- declined tables ----

class DeclinedTablesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::guiApp(); }
  void SetUp() override {
    root = test::freshTestDir("qd-declined");
    loop = std::make_unique<QtMainLoop>();
    MainControlSetup setup{root / "data", root / "config", {}};
    // The hook reads window, which is assigned only after the constructor below returns, so it
    // must not run during construction.
    setup.startUpHooks.loadTables = [this](const fs::path&, ProgressSink& progress) {
      // A table step as the real ones report it, watched from the window.
      progress.showProgress(0, 10, "Creating phase1PF.prun (26.8 MB)");
      progress.setPosition(5);
      // These states exist only while tables are being made, so they are stored here and checked
      // once the action has returned.
      hintWhileCreating = window->tablesHint()->isVisible();
      loadWhileCreating = window->action("Load Maneuvers...")->isEnabled();
      barMax = window->progressBar()->maximum();
      for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Creating"))) caption = l->text();
    };
    window = std::make_unique<MainWindowView>(*loop, std::move(setup));
    window->show();
  }
  void TearDown() override {
    window->control().list.modified = false;
    test::whenBoxOpens([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    window->close();
    // The window was built on a reference to the loop and has to go first.
    window.reset();
    loop.reset();
    fs::remove_all(root);
  }

  fs::path root;
  std::unique_ptr<QtMainLoop> loop;
  std::unique_ptr<MainWindowView> window;
  int barMax = 0;
  QString caption;
  // Both flags start at the opposite of what the test expects, so it fails if the hook never runs.
  bool hintWhileCreating = true;
  bool loadWhileCreating = true;
};

TEST_F(DeclinedTablesTest, TheWindowSaysWhySearchesAreOffAndOffersToCreateTheTables) {
  // "No" to the tables, then "No" to quitting.
  int boxes = 0;
  // A std::function instead of auto, because the lambda must name itself: each registration
  // answers one box, and the first answer registers the second.
  std::function<void(QMessageBox&)> answerNo = [&](QMessageBox& box) {
    ++boxes;
    box.button(QMessageBox::No)->click();
    if (boxes < 2) test::whenBoxOpens(answerNo);
  };
  test::whenBoxOpens(answerNo);
  QDeadlineTimer deadline(60000);
  // Both conditions are needed: the state alone does not show that the second question has been
  // answered.
  while (!(window->control().startUp.state == TablesState::Declined && boxes == 2)) {
    ASSERT_FALSE(deadline.hasExpired());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->tablesHint()->isVisible());
  EXPECT_TRUE(window->tablesHint()->text().contains(QStringLiteral("Create Tables...")));
  QMenu* options = window->menuBar()->actions()[3]->menu();
  // The menu is not really opened, so its signal is sent by hand to let the items be brought up to
  // date; the same is done again after creation.
  emit options->aboutToShow();
  ASSERT_NE(window->action("Create Tables..."), nullptr);
  EXPECT_TRUE(window->action("Create Tables...")->isEnabled());
  EXPECT_FALSE(window->editorView().button("Add and Solve")->isEnabled());

  // No events are processed before the next check, so the whole creation must be finished when
  // trigger() returns.
  window->action("Create Tables...")->trigger();
  EXPECT_EQ(window->control().startUp.state, TablesState::Ready);
  // One bar over the whole sequence, with the step's caption.
  EXPECT_EQ(barMax, TableProgress::kBarMax);
  EXPECT_FALSE(hintWhileCreating);
  // Ctrl+O must not load a file into the list while the tables are made.
  EXPECT_FALSE(loadWhileCreating);
  EXPECT_TRUE(window->action("Load Maneuvers...")->isEnabled());
  EXPECT_TRUE(caption.startsWith(QStringLiteral("Creating phase1PF.prun")))
      << caption.toStdString();
  EXPECT_FALSE(window->tablesHint()->isVisible());
  EXPECT_TRUE(window->editorView().button("Add and Solve")->isEnabled());
  emit options->aboutToShow();
  EXPECT_FALSE(window->action("Create Tables...")->isEnabled());
}

}  // namespace
}  // namespace qd
