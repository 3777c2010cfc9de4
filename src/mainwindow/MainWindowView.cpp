/*
 * Assembles the main window around one MainControl: the cube list on the left, the facelet editor
 * page on the right, the menus, popups and dialogs. Menu commands pass through run, which executes
 * them and then calls listChanged to bring title, menu states and rows in line with the control.
 * The window keeps hardly any state of its own; updateMenus reads it from the control each time.
 * Menu items are looked up by caption, so the captions act as keys, and the main menus must be
 * built before the popups that refer to them.
 */
#include "mainwindow/MainWindowView.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "control/Statistics.h"
#include "mainwindow/CubeListView.h"
#include "mainwindow/CubeMenu.h"
#include "mainwindow/DialogsView.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FaceletEditorView.h"
#include "mainwindow/HtmlExport.h"
#include "mainwindow/ListEntry.h"
#include "mainwindow/ListGeometry.h"
#include "mainwindow/ListSort.h"
#include "mainwindow/ManeuverFiles.h"
#include "mainwindow/PicturePage.h"
#include "platform/DataDir.h"

namespace qd {

namespace {

constexpr int kPagesWidth = 344;
constexpr int kClientWidth = 857;
constexpr int kClientHeight = 503;

// Drops the shortcut marks, so that "&Load Maneuvers..." and "Load Maneuvers..." compare equal.
QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

// The user help: doc/ beside the program, or beside the build folder in a source tree.
std::optional<std::filesystem::path> helpIndex() {
  namespace fs = std::filesystem;
  const fs::path program = programDirectory();
  // The first folder with an index.html wins, so pages beside the program take precedence over the
  // system-wide ones.
  for (const fs::path& dir :
       {program / "doc", program.parent_path() / "doc", fs::path("/usr/share/doc/quadrelle")}) {
    // With an error code the test gives false for a folder that is missing or unreadable, where
    // the other overload could throw.
    std::error_code ec;
    if (fs::is_regular_file(dir / "index.html", ec)) return dir / "index.html";
  }
  return std::nullopt;
}

}  // namespace

// ---- progress ----

void MainWindowView::Progress::showProgress(int min, int max, const std::string& caption) {
  // The range comes before the value, because QProgressBar ignores a value outside its current
  // range.
  view_.progressBar_->setRange(min, max);
  view_.progressBar_->setValue(min);
  view_.progressLabel_->setText(QString::fromStdString(caption));
  view_.progressBar_->setVisible(true);
  view_.progressLabel_->setVisible(true);
  // repaint draws at once and does not wait for the event loop, so the caption is visible even if
  // long work follows directly.
  view_.progressLabel_->repaint();
}

void MainWindowView::Progress::setPosition(int position) { view_.progressBar_->setValue(position); }

void MainWindowView::Progress::processPendingMessages() { loop_.processPendingMessages(); }

// ---- window ----

MainWindowView::MainWindowView(MainLoop& loop, MainControlSetup setup, QWidget* parent)
    : QMainWindow(parent), ui_(this), progress_(*this, loop), loop_(loop) {
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Must come before the views and menus, which take references to the control and its parts.
  control_ = std::make_unique<MainControl>(ui_, loop, progress_, std::move(setup));

  pages_ = new QTabWidget(central);
  pages_->setFixedWidth(kPagesWidth);
  // The facelet editor, with the start-up progress at the foot of its page.
  editorPage_ = new QWidget(pages_);
  auto* editorLayout = new QVBoxLayout(editorPage_);
  editorLayout->setContentsMargins(0, 0, 0, 4);
  editorView_ = new FaceletEditorView(*control_, ui_, editorPage_);
  editorLayout->addWidget(editorView_);
  editorLayout->addStretch(1);
  autoRunIdx_ = new QLabel(editorPage_);
  autoRunIdx_->hide();
  editorLayout->addWidget(autoRunIdx_);
  progressLabel_ = new QLabel(editorPage_);
  progressBar_ = new QProgressBar(editorPage_);
  progressBar_->setTextVisible(false);
  editorLayout->addWidget(progressLabel_);
  editorLayout->addWidget(progressBar_);
  pages_->addTab(editorPage_, QStringLiteral("Facelet Editor"));

  listView_ = new CubeListView(control_->list, central);
  // Only the list has a stretch factor and the pages have a fixed width, so extra window width
  // goes to the list.
  row->addWidget(listView_, 1);
  row->addWidget(pages_);
  setCentralWidget(central);

  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The popups look up the main menu items by caption, so these have to exist first.
  buildMenus();
  buildPopups();
  // ESC asks the list's long operations (loading a file, adding many cubes) to stop; they
  // handle pending events as they go, so the key gets through while they run.
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(cancel, &QShortcut::activated, this, [this] { control_->list.cancelRequested = true; });

  setWindowTitle(QString::fromStdString(control_->list.caption()));
  connect(listView_, &CubeListView::captionChanged, this, &QWidget::setWindowTitle);
  connect(listView_, &CubeListView::listChanged, this, &MainWindowView::listChanged);
  connect(editorView_, &FaceletEditorView::listChanged, this, &MainWindowView::listChanged);
  // The editor follows the changed cube in any case; its page comes to the front only when the
  // sender asks for it.
  connect(listView_, &CubeListView::faceletEditorChanged, this, [this](bool showPage) {
    editorView_->updateControls();
    if (showPage) pages_->setCurrentWidget(editorPage_);
  });
  // The items are brought up to date before the popup opens, so that they match the entry just
  // clicked.
  connect(listView_, &CubeListView::cubeMenuRequested, this, [this](const QPoint& at) {
    updateMenus();
    cubeMenu_->popup(at);
  });
  connect(listView_, &CubeListView::listMenuRequested, this, [this](const QPoint& at) {
    updateMenus();
    listMenu_->popup(at);
  });

  // The queued call closes the window from the event loop, after the code that called onClosed has
  // returned, and not in the middle of it.
  control_->onClosed = [this] {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  };
  // MainControl registered first, so this runs after its start-up handling.
  handler_ = loop.addMessageHandler([this](int msg, intptr_t, intptr_t) {
    if (msg == MsgLoadTables) afterStartUp();
  });
  // The autorun starts entries from its timer; its label follows.
  auto* poll = new QTimer(this);
  // The label is read from the autorun twice a second, so it can lag behind by up to half a
  // second.
  connect(poll, &QTimer::timeout, this, [this] {
    const Autorun& a = control_->autorun;
    autoRunIdx_->setVisible(a.autoRunIdxVisible);
    autoRunIdx_->setText(QString::fromStdString(a.autoRunIdxCaption));
  });
  poll->start(500);

  setMinimumSize(652, 532);
  // The height of the menu bar is added so that the area below it keeps the intended height.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  updateMenus();
}

// The message handler captures this window and is removed before the members it uses go away. The
// list view is deleted by hand because members, the control among them, are destroyed before
// QWidget deletes its children, and the view's destructor still uses the control's list.
MainWindowView::~MainWindowView() {
  loop_.removeMessageHandler(handler_);
  // The list view goes with the widgets; the control's list must not call it afterwards.
  delete listView_;
  listView_ = nullptr;
}

// The refresh follows every command, so the handlers need not update title, menus or rows
// themselves.
void MainWindowView::run(const std::function<void()>& command) {
  runShowingErrors(ui_, command);
  listChanged();
}

// Keeps the new item in actions_, where action finds it. Items added to a menu in another way
// cannot be looked up.
QAction* MainWindowView::add(QMenu* menu, const QString& caption, std::function<void()> handler) {
  QAction* a = menu->addAction(caption);
  connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
  actions_.push_back(a);
  return a;
}

// Gives nullptr when no item has the caption. buildPopups and updateMenus use the result directly,
// so a caption changed in buildMenus must be changed there too.
QAction* MainWindowView::action(const QString& caption) const {
  for (QAction* a : actions_)
    if (plain(a->text()) == plain(caption)) return a;
  return nullptr;
}

// The handlers hold references to the control and its list; this is valid because the window owns
// the control and the items do nothing after it is gone.
void MainWindowView::buildMenus() {
  MainControl& c = *control_;
  CubeList& list = c.list;

  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  add(fileMenu_, QStringLiteral("&Load Maneuvers..."), [&list] { LoadManeuvers(list); });
  add(fileMenu_, QStringLiteral("&Save Maneuvers..."), [&list] { SaveManeuvers(list); });
  add(fileMenu_, QStringLiteral("Save as HTML.."), [&list] { ExportHtml(list); });
  add(fileMenu_, QStringLiteral("Save as Web Page with Pictures..."),
      [&list] { ExportPicturePage(list); });
  fileMenu_->addSeparator();
  // The dialog works on the printer object that printCubes uses later, so the choices last until
  // the next visit.
  add(fileMenu_, QStringLiteral("Printer Setup..."), [this] {
    QPrintDialog dialog(printer_.get(), this);
    dialog.exec();
  });
  add(fileMenu_, QStringLiteral("Print All Cubes"), [this] { printCubes(false); });
  add(fileMenu_, QStringLiteral("Print Selected Cubes"), [this] { printCubes(true); });
  fileMenu_->addSeparator();
  add(fileMenu_, QStringLiteral("Exit"), [this] { close(); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
  add(edit, QStringLiteral("Delete selected Cubes"), [&list] { list.DeleteSelected(); });
  edit->addSeparator();
  add(edit, QStringLiteral("Add Random Cubes..."), [&list] { AddRandomCubes(list); });
  edit->addSeparator();
  add(edit, QStringLiteral("Generate WCA Scramble"), [&list] { GenerateWcaScramble(list); });
  edit->addSeparator();
  add(edit, QStringLiteral("Sort Cubes by Pattern Name"),
      [&list] { SortCubes(list, SortOrder::ByPatternName); });
  add(edit, QStringLiteral("Sort Cubes by Maneuver Length"),
      [&list] { SortCubes(list, SortOrder::ByManeuverLength); });
  edit->addSeparator();
  add(edit, QStringLiteral("Clear Main Window"), [&list] { list.ClearList(true); });
  add(edit, QStringLiteral("Expand First Cube"), [&list] {
    ExpandFirstCube(list);
  })->setVisible(false);

  QMenu* runMenu = menuBar()->addMenu(QStringLiteral("Run"));
  add(runMenu, QStringLiteral("Start Search for Selected Cubes..."), [this, &c] {
    c.StartSearchforSelectedCubesClick();
    // The dialog is shown without blocking, so the main window stays usable. raise brings it
    // forward when it is already open behind other windows.
    startView_->show();
    startView_->raise();
  });
  add(runMenu, QStringLiteral("Stop Search for Selected Cubes"),
      [&c] { c.StopSearchForSelectedCubesClick(); });
  runMenu->addSeparator();
  add(runMenu, QStringLiteral("Define Maximum Number of Autorun Threads..."), [this] {
    threadsView_->show();
    threadsView_->raise();
  });
  // The captions of the two autorun items change while the program runs, so the items are kept as
  // pointers and not looked up by caption.
  twoPhaseAutorun_ = add(runMenu, QString::fromUtf8(Autorun::kStartTwoPhase),
                         [&c] { c.autorun.StartAutorunforTFSClick(); });
  optimalAutorun_ = add(runMenu, QString::fromUtf8(Autorun::kStartOptimal),
                        [&c] { c.autorun.StartAutomodusforOptimalSolver1Click(); });

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  add(options, QStringLiteral("Two-Phase-Algorithm..."), [this] {
    twoPhaseView_->show();
    twoPhaseView_->raise();
  });
  options->addSeparator();
  // Reachable once the editor cube counts centre twists.
  add(options, QStringLiteral("Edit Center Facelet Twists"), [&c] { c.editor.OpenCenterTwists(); });
  options->addSeparator();
  add(options, QStringLiteral("Free Threads immediately"), [&c] {
    c.FreeThreadsonTerminate1Click();
  })->setCheckable(true);
  options->addSeparator();
  // A click makes Qt flip the tick and the handler flip the option; updateMenus then sets the tick
  // from the option, so the two cannot drift apart.
  add(options, QStringLiteral("Skip Isomorphics when Loading from File"), [&list] {
    list.options.skipIsomorphicsWhenLoading = !list.options.skipIsomorphicsWhenLoading;
  })->setCheckable(true);
  add(options, QStringLiteral("Isomorphy Includes Inversion"), [&list] {
    list.options.isomorphyIncludesInversion = !list.options.isomorphyIncludesInversion;
  })->setCheckable(true);
  options->addSeparator();
  add(options, QStringLiteral("Generate Statistics"), [this, &c] {
    c.GenerateStatistics1Click();
    // The view gets the lines as they are now; later changes appear only when the item is chosen
    // again.
    statisticsView_->setLines(c.statisticsLines);
    statisticsView_->show();
    statisticsView_->raise();
  });
  // Connected before updateMenus below. Qt calls slots in the order of connection, so what this
  // call changes is already visible when the item states are set.
  connect(options, &QMenu::aboutToShow, this, [&c] { c.Options1Click(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  add(help, QStringLiteral("&Contents"), [this] { openHelp(); });
  help->addSeparator();
  add(help, QStringLiteral("&About..."), [this] {
    aboutView_->show();
    aboutView_->raise();
  });

  // Each menu is also refreshed when it opens, because searches and autorun change the state
  // without any menu command.
  for (QMenu* m : {fileMenu_, edit, runMenu, options, help})
    connect(m, &QMenu::aboutToShow, this, &MainWindowView::updateMenus);

  // The handlers above read these pointers only when triggered, so the dialogs may be created
  // after the menus. The window is their parent and deletes them.
  twoPhaseView_ = new TwoPhaseOptionsView(c.twoPhaseOptions, ui_, this);
  startView_ = new StartSearchView(
      c.startSetup, [this] { listChanged(); }, this);
  threadsView_ = new AutorunThreadsView(c.autorunThreads, ui_, this);
  statisticsView_ = new StatisticsView(this);
  aboutView_ = new AboutView(this);
}

void MainWindowView::buildPopups() {
  MainControl& c = *control_;
  CubeList& list = c.list;
  listMenu_ = new QMenu(this);
  // The popup's own items; they share the handlers of the main menu.
  const auto same = [this](QMenu* menu, const QString& caption) {
    // The popup item triggers the main item and has no handler of its own. Triggering a disabled
    // item does nothing, so the conditions of the main menu hold here as well, for instance that a
    // search needs the tables.
    QAction* main = action(caption);
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, main, &QAction::trigger);
    return a;
  };
  same(listMenu_, QStringLiteral("Delete selected Cubes"));
  listMenu_->addSeparator();
  same(listMenu_, QStringLiteral("Start Search for Selected Cubes..."));
  same(listMenu_, QStringLiteral("Stop Search for Selected Cubes"));
  listMenu_->addSeparator();
  same(listMenu_, QStringLiteral("Clear Main Window"));

  cubeMenu_ = new QMenu(this);
  // These commands have no counterpart in the main menu and are not kept in actions_; updateMenus
  // reaches them through cubeMenu_.
  const auto cube = [this](const QString& caption, std::function<void()> handler) {
    QAction* a = cubeMenu_->addAction(caption);
    connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
    return a;
  };
  cube(QStringLiteral("Rotate 1/4 about UD-axis"),
       [&list] { TransformCube(list, WholeCubeTransform::RotateUdAxis); });
  cube(QStringLiteral("Rotate 1/3 about URF-corner"),
       [&list] { TransformCube(list, WholeCubeTransform::RotateUrfCorner); });
  cube(QStringLiteral("Rotate 1/2 about FB-axis"),
       [&list] { TransformCube(list, WholeCubeTransform::RotateFbAxis); });
  cube(QStringLiteral("Reflect at RL-plane"),
       [&list] { TransformCube(list, WholeCubeTransform::ReflectRlPlane); });
  cube(QStringLiteral("Invert Permutation"), [&list] { InvertPermutation(list); });
  cubeMenu_->addSeparator();
  cube(QStringLiteral("Copy Solver to Clipboard"), [&list] { CopySolverToClipboard(list); });
  cube(QStringLiteral("Copy Generator to Clipboard"), [&list] { CopyGeneratorToClipboard(list); });
  cubeMenu_->addSeparator();
  cube(QStringLiteral("Remove Cube"), [&list] { RemovePopupCube(list); });
}

// Sets captions, ticks and enabled states afresh from the control and the list, keeping nothing
// from the last call. It can therefore be called at any time and as often as needed, but only once
// the menus and popups are built.
void MainWindowView::updateMenus() {
  const MainControl& c = *control_;
  const CubeList& list = c.list;
  const bool any = list.anySelected();
  const bool notEmpty = !list.empty();
  fileMenu_->setEnabled(c.startUp.fileMenuEnabled);
  action(QStringLiteral("Print All Cubes"))->setEnabled(notEmpty);
  action(QStringLiteral("Save Maneuvers..."))->setEnabled(notEmpty);
  action(QStringLiteral("Save as HTML.."))->setEnabled(notEmpty);
  action(QStringLiteral("Save as Web Page with Pictures..."))->setEnabled(notEmpty);
  action(QStringLiteral("Print Selected Cubes"))->setEnabled(any);
  action(QStringLiteral("Clear Main Window"))->setEnabled(notEmpty);
  for (const char* item : {"Delete selected Cubes", "Stop Search for Selected Cubes"})
    action(QString::fromUtf8(item))->setEnabled(any);

  // Commands that start searches wait for the tables (the core would refuse them anyway).
  const bool tables = c.startUp.state == TablesState::Ready;
  for (const char* item : {"Add Random Cubes...", "Generate WCA Scramble"})
    action(QString::fromUtf8(item))->setEnabled(tables);
  // Needs both conditions: without a selection there is nothing to search, even when the tables
  // are ready.
  action(QStringLiteral("Start Search for Selected Cubes..."))->setEnabled(any && tables);

  const Autorun& a = c.autorun;
  twoPhaseAutorun_->setText(QString::fromStdString(a.twoPhaseItem.caption));
  // The autorun decides about its item, and the tables can only restrict that further.
  twoPhaseAutorun_->setEnabled(a.twoPhaseItem.enabled && tables);
  optimalAutorun_->setText(QString::fromStdString(a.optimalItem.caption));
  optimalAutorun_->setEnabled(a.optimalItem.enabled && tables);

  action(QStringLiteral("Edit Center Facelet Twists"))
      ->setEnabled(c.editor.cube.centerTwistMode != 0);
  QAction* freeThreads = action(QStringLiteral("Free Threads immediately"));
  freeThreads->setChecked(c.freeThreadsChecked());
  freeThreads->setEnabled(c.freeThreadsItemEnabled);
  action(QStringLiteral("Skip Isomorphics when Loading from File"))
      ->setChecked(list.options.skipIsomorphicsWhenLoading);
  action(QStringLiteral("Isomorphy Includes Inversion"))
      ->setChecked(list.options.isomorphyIncludesInversion);

  // The popups: the list's selection items follow the clicks, the cube menu its entry.
  const QList<QAction*> popup = listMenu_->actions();
  // Everything but the clear command follows the selection; clearing only needs a list that is not
  // empty.
  for (QAction* p : popup) {
    if (p->isSeparator()) continue;
    p->setEnabled(plain(p->text()) == QStringLiteral("Clear Main Window")
                      ? notEmpty
                      : list.selectionCommandsEnabled());
  }
  // A maneuver can be copied when the solver maneuver is present or the optimal one is real and
  // not a status text. With an empty solver maneuver and a status text in the other field, both
  // copy items are disabled. The index is checked first because it may not name an entry, and then
  // nothing can be copied.
  bool hasManeuver = false;
  if (list.popupIndex >= 0 && list.popupIndex < list.count()) {
    const FaceletCube& e = list.entry(list.popupIndex);
    hasManeuver = !e.solverManeuver.empty() ||
                  (!e.optimalManeuver.empty() && !isStatusText(e.optimalManeuver));
  }
  for (QAction* p : cubeMenu_->actions()) {
    // Items are recognised by the first word of the caption, so a new or renamed item must fit
    // these words. "Remove Cube" matches none of them and stays enabled.
    const QString t = plain(p->text());
    if (t.startsWith(QStringLiteral("Copy")))
      p->setEnabled(hasManeuver);
    else if (t.startsWith(QStringLiteral("Rotate")) || t.startsWith(QStringLiteral("Reflect")) ||
             t.startsWith(QStringLiteral("Invert")))
      p->setEnabled(list.cubeMenuTransformsEnabled());
  }
}

// Runs when the message about the tables arrives. The progress widgets follow the start-up state,
// and the menu update can now release the commands that wait for the tables.
void MainWindowView::afterStartUp() {
  const StartUp& s = control_->startUp;
  progressBar_->setVisible(s.progressVisible);
  progressLabel_->setVisible(s.progressVisible);
  editorView_->updateControls();
  updateMenus();
}

// The Exit command also ends up here after close(), so a closed control stops the refresh at once.
// Otherwise the menus are set before the rows are redrawn.
void MainWindowView::listChanged() {
  if (control_->closed) return;
  setWindowTitle(QString::fromStdString(control_->list.caption()));
  updateMenus();
  listView_->refresh();
}

// Reports two different failures: no help page in any of the known folders, or a page that the
// desktop could not open. The second message names the path, so the user can open it by hand.
void MainWindowView::openHelp() {
  const std::optional<std::filesystem::path> index = helpIndex();
  if (!index) {
    ui_.messageBox("The help pages (doc/index.html) were not found beside the program.", "Error",
                   MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(index->string()))))
    ui_.messageBox("No program to show " + index->string() + " was found.", "Error", MsgIcon::Error,
                   MsgButtons::Ok);
}

// Prints all or just the selected cubes on the printer chosen in the setup dialog. Gives false
// when the printer does not start and also when no cube was printed.
bool MainWindowView::printCubes(bool selectedOnly) {
  CubeList& list = control_->list;
  QPainter painter;
  if (!painter.begin(printer_.get())) {
    ui_.messageBox(
        "The printer could not be started. Choose a printer or a PDF file under "
        "\"Printer Setup...\".",
        "Error", MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  // Sizes come from the printer's resolution and page height, so the layout adapts to the paper
  // and the device.
  const PrintLayout layout = printLayout(printer_->logicalDpiY(), printer_->height());
  QFont font = painter.font();
  // The painter works in printer dots, so the font is sized by the layout unit: with d = 10 the
  // letters get 30 dots.
  font.setPixelSize(3 * layout.d);
  painter.setFont(font);
  QtCanvas canvas(&painter);
  // The prefix qd:: is needed because the member function of the same name would hide the free
  // one. The callbacks let it start new pages and keep the window responding during a long print.
  const int printed = qd::printCubes(
      list, selectedOnly, layout,
      {canvas, [this] { return printer_->newPage(); }, [this] { loop_.processPendingMessages(); }});
  // Finishes the print job. The canvas holds this painter and must not be used afterwards.
  painter.end();
  return printed > 0;
}

// A control that is already closed is not asked again. Otherwise Close decides, and when it gives
// false the event is ignored and the window stays open.
void MainWindowView::closeEvent(QCloseEvent* event) {
  if (control_->closed || control_->Close()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace qd
