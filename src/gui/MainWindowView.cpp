#include "gui/MainWindowView.h"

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
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "control/Statistics.h"
#include "gui/CubeListView.h"
#include "list/CubeMenu.h"
#include "gui/DialogsView.h"
#include "list/EditCommands.h"
#include "gui/FaceletEditorView.h"
#include "list/HtmlExport.h"
#include "list/ListEntry.h"
#include "list/ListGeometry.h"
#include "list/ListSort.h"
#include "list/ManeuverFiles.h"
#include "list/PicturePage.h"
#include "platform/DataDir.h"
#include "platform/HelpFiles.h"

namespace qd {

namespace {

constexpr int kPagesWidth = 344;
constexpr int kClientWidth = 857;
constexpr int kClientHeight = 503;
constexpr int kMinimumWidth = 652;
// The list keeps room for its pictures and most of the row controls.
constexpr int kMinimumListWidth = 308;
// The tab widget's frame around a page, both sides.
constexpr int kPageFrame = 8;
constexpr int kMinimumHeight = 300;

QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }

// Every item gets a letter for Alt: the one its caption marks, else the first letter of one of
// its words that the menu has not used yet, else any free letter.
void assignMnemonics(QMenu* menu) {
  QSet<QChar> used;
  for (QAction* a : menu->actions()) {
    const QString t = a->text();
    const qsizetype at = t.indexOf(QLatin1Char('&'));
    if (at >= 0 && at + 1 < t.size()) used.insert(t.at(at + 1).toLower());
  }
  for (QAction* a : menu->actions()) {
    QString t = a->text();
    if (a->isSeparator() || t.contains(QLatin1Char('&'))) continue;
    const auto free = [&](qsizetype i) {
      return t.at(i).isLetterOrNumber() && !used.contains(t.at(i).toLower());
    };
    qsizetype pick = -1;
    for (qsizetype i = 0; i < t.size() && pick < 0; ++i)
      if ((i == 0 || t.at(i - 1) == QLatin1Char(' ')) && free(i)) pick = i;
    for (qsizetype i = 0; i < t.size() && pick < 0; ++i)
      if (free(i)) pick = i;
    if (pick < 0) continue;
    used.insert(t.at(pick).toLower());
    a->setText(t.insert(pick, QLatin1Char('&')));
  }
}

#ifdef QUADRELLE_SOURCE_DOC_DIR
constexpr char kSourceDocDir[] = QUADRELLE_SOURCE_DOC_DIR;
#else
constexpr char kSourceDocDir[] = "";
#endif

}  // namespace

// ---- progress ----

void MainWindowView::Progress::showProgress(int min, int max, const std::string& caption) {
  view_.progressBar_->setRange(min, max);
  view_.progressBar_->setValue(min);
  view_.progressLabel_->setText(QString::fromStdString(caption));
  view_.progressBar_->setVisible(true);
  view_.progressLabel_->setVisible(true);
  view_.progressLabel_->repaint();
  // Loading and creating tables turn commands off and on; the menus and their keys follow.
  view_.updateMenus();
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

  control_ = std::make_unique<MainControl>(ui_, loop, progress_, std::move(setup));
  ui_.setCurrentFile([this] { return control_->list.currentFileName; });

  pages_ = new QTabWidget(central);
  // The facelet editor, with the start-up progress at the foot of its page.
  editorPage_ = new QWidget(pages_);
  auto* editorLayout = new QVBoxLayout(editorPage_);
  editorLayout->setContentsMargins(0, 0, 0, 4);
  editorView_ = new FaceletEditorView(*control_, ui_, editorPage_);
  editorLayout->addWidget(editorView_);
  editorLayout->addStretch(1);
  tablesHint_ = new QLabel(editorPage_);
  tablesHint_->setWordWrap(true);
  tablesHint_->hide();
  editorLayout->addWidget(tablesHint_);
  autoRunIdx_ = new QLabel(editorPage_);
  autoRunIdx_->hide();
  editorLayout->addWidget(autoRunIdx_);
  progressLabel_ = new QLabel(editorPage_);
  progressBar_ = new QProgressBar(editorPage_);
  progressBar_->setTextVisible(false);
  editorLayout->addWidget(progressLabel_);
  editorLayout->addWidget(progressBar_);
  // In a short window the page scrolls rather than holding the window's height up.
  editorScroll_ = new QScrollArea(pages_);
  editorScroll_->setFrameShape(QFrame::NoFrame);
  editorScroll_->setWidgetResizable(true);
  editorScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editorScroll_->setWidget(editorPage_);
  pages_->addTab(editorScroll_, QStringLiteral("Facelet Editor"));
  // As wide as the editor's controls need in the desktop's font, with room for the page's
  // scroll bar: a fixed width cuts buttons and group titles in wider fonts.
  const int pagesWidth =
      std::max(kPagesWidth, editorPage_->minimumSizeHint().width() +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kPageFrame);
  pages_->setFixedWidth(pagesWidth);

  listView_ = new CubeListView(control_->list, central);
  row->addWidget(listView_, 1);
  row->addWidget(pages_);
  setCentralWidget(central);

  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  buildMenus();
  buildPopups();
  // ESC asks the list's long operations (loading a file, adding many cubes) to stop; they
  // handle pending events as they go, so the key gets through while they run.
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(cancel, &QShortcut::activated, this, [this] { control_->list.cancelRequested = true; });

  updateTitle();
  connect(listView_, &CubeListView::captionChanged, this, &MainWindowView::updateTitle);
  connect(listView_, &CubeListView::listChanged, this, &MainWindowView::listChanged);
  connect(editorView_, &FaceletEditorView::listChanged, this, [this] {
    // "Add and Solve" and "Add and Generate" show the row they added.
    const int count = control_->list.count();
    if (count > knownCount_) listView_->scrollToRow(count - 1);
    listChanged();
  });
  connect(listView_, &CubeListView::faceletEditorChanged, this, [this](bool showPage) {
    editorView_->updateControls();
    if (showPage) pages_->setCurrentWidget(editorScroll_);
  });
  connect(listView_, &CubeListView::cubeMenuRequested, this, [this](const QPoint& at) {
    updateMenus();
    cubeMenu_->popup(at);
  });
  connect(listView_, &CubeListView::listMenuRequested, this, [this](const QPoint& at) {
    updateMenus();
    listMenu_->popup(at);
  });

  control_->onClosed = [this] {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  };
  // MainControl registered first, so this runs after its start-up handling.
  handler_ = loop.addMessageHandler([this](int msg, intptr_t, intptr_t) {
    if (msg == MsgLoadTables) afterStartUp();
  });
  // The autorun starts entries from its timer; its label follows.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] {
    const Autorun& a = control_->autorun;
    const QString status = QString::fromStdString(control_->autorunStatus());
    autoRunIdx_->setVisible(a.autoRunIdxVisible && !status.isEmpty());
    autoRunIdx_->setText(status);
    // Finished searches mark the list modified without a user action.
    if (!control_->closed) updateTitle();
  });
  poll->start(500);

  // Small screens and tiled desktops: the list and the editor page both scroll.
  setMinimumSize(std::max(kMinimumWidth, pagesWidth + kMinimumListWidth), kMinimumHeight);
  // Wide enough at the start for the longest maneuver a row shows, in the desktop's font.
  const int width = std::max(kClientWidth, pagesWidth + listView_->contentWidth() + kScrollBarSize);
  resize(width, kClientHeight + menuBar()->sizeHint().height());
  updateMenus();
}

MainWindowView::~MainWindowView() {
  loop_.removeMessageHandler(handler_);
  // The list view goes with the widgets; the control's list must not call it afterwards.
  delete listView_;
  listView_ = nullptr;
}

void MainWindowView::run(const std::function<void()>& command) {
  runShowingErrors(ui_, command);
  listChanged();
}

QAction* MainWindowView::add(QMenu* menu, const QString& caption, std::function<void()> handler) {
  QAction* a = menu->addAction(caption);
  connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
  actions_.push_back(a);
  return a;
}

QAction* MainWindowView::action(const QString& caption) const {
  for (QAction* a : actions_)
    if (plain(a->text()) == plain(caption)) return a;
  return nullptr;
}

void MainWindowView::buildMenus() {
  MainControl& c = *control_;
  CubeList& list = c.list;

  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  add(fileMenu_, QStringLiteral("&Load Maneuvers..."), [&list] {
    LoadManeuvers(list);
  })->setShortcuts(QKeySequence::Open);
  add(fileMenu_, QStringLiteral("&Save Maneuvers..."), [&list] {
    SaveManeuvers(list);
  })->setShortcuts(QKeySequence::Save);
  add(fileMenu_, QStringLiteral("Save as &HTML.."), [&list] { ExportHtml(list); });
  add(fileMenu_, QStringLiteral("Save as Web Page with Pictures..."),
      [&list] { ExportPicturePage(list); });
  fileMenu_->addSeparator();
  add(fileMenu_, QStringLiteral("Printer Set&up..."), [this] {
    QPrintDialog dialog(printer_.get(), this);
    dialog.exec();
  });
  add(fileMenu_, QStringLiteral("&Print All Cubes"), [this] {
    printCubes(false);
  })->setShortcuts(QKeySequence::Print);
  add(fileMenu_, QStringLiteral("Print Selec&ted Cubes"), [this] { printCubes(true); });
  fileMenu_->addSeparator();
  add(fileMenu_, QStringLiteral("E&xit"), [this] { close(); })->setShortcuts(QKeySequence::Quit);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  // Delete reaches the list only: a name box or the editor's text field keeps the key for
  // itself (Qt lets the focused line edit override the shortcut).
  add(edit, QStringLiteral("&Delete selected Cubes"), [&list] {
    list.DeleteSelected();
  })->setShortcuts(QKeySequence::Delete);
  edit->addSeparator();
  add(edit, QStringLiteral("Add &Random Cubes..."), [&list] { AddRandomCubes(list); });
  edit->addSeparator();
  add(edit, QStringLiteral("Generate &WCA Scramble"), [&list] { GenerateWcaScramble(list); });
  edit->addSeparator();
  add(edit, QStringLiteral("Sort Cubes by &Pattern Name"),
      [&list] { SortCubes(list, SortOrder::ByPatternName); });
  add(edit, QStringLiteral("Sort Cubes by &Maneuver Length"),
      [&list] { SortCubes(list, SortOrder::ByManeuverLength); });
  edit->addSeparator();
  add(edit, QStringLiteral("&Clear Main Window"), [&list] { list.ClearList(true); });
  add(edit, QStringLiteral("Expand First Cube"), [&list] {
    ExpandFirstCube(list);
  })->setVisible(false);

  QMenu* runMenu = menuBar()->addMenu(QStringLiteral("&Run"));
  add(runMenu, QStringLiteral("&Start Search for Selected Cubes..."), [this, &c] {
    c.StartSearchforSelectedCubesClick();
    startView_->show();
    startView_->raise();
  });
  add(runMenu, QStringLiteral("S&top Search for Selected Cubes"),
      [&c] { c.StopSearchForSelectedCubesClick(); });
  runMenu->addSeparator();
  add(runMenu, QStringLiteral("&Define Maximum Number of Autorun Threads..."), [this] {
    threadsView_->show();
    threadsView_->raise();
  });
  twoPhaseAutorun_ = add(runMenu, QString::fromUtf8(Autorun::kStartTwoPhase),
                         [&c] { c.autorun.StartAutorunforTFSClick(); });
  optimalAutorun_ = add(runMenu, QString::fromUtf8(Autorun::kStartOptimal),
                        [&c] { c.autorun.StartAutomodusforOptimalSolver1Click(); });

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  add(options, QStringLiteral("&Two-Phase-Algorithm..."), [this] {
    twoPhaseView_->show();
    twoPhaseView_->raise();
  });
  options->addSeparator();
  // Reachable once the editor cube counts centre twists.
  add(options, QStringLiteral("Edit &Center Facelet Twists"),
      [&c] { c.editor.OpenCenterTwists(); });
  options->addSeparator();
  add(options, QStringLiteral("&Free Threads immediately"), [&c] {
    c.FreeThreadsonTerminate1Click();
  })->setCheckable(true);
  options->addSeparator();
  add(options, QStringLiteral("S&kip Isomorphics when Loading from File"), [&list] {
    list.options.skipIsomorphicsWhenLoading = !list.options.skipIsomorphicsWhenLoading;
  })->setCheckable(true);
  add(options, QStringLiteral("&Isomorphy Includes Inversion"), [&list] {
    list.options.isomorphyIncludesInversion = !list.options.isomorphyIncludesInversion;
  })->setCheckable(true);
  options->addSeparator();
  add(options, QStringLiteral("Generate &Statistics"), [this, &c] {
    c.GenerateStatistics1Click();
    statisticsView_->setLines(c.statisticsLines);
    statisticsView_->show();
    statisticsView_->raise();
  });
  options->addSeparator();
  // For a user who declined the tables at start-up, or whose tables failed.
  add(options, QStringLiteral("Create T&ables..."), [this, &c] {
    // The progress bar takes the hint's place while the tables are made.
    tablesHint_->hide();
    c.startUp.CreateTables();
    afterStartUp();
  });
  connect(options, &QMenu::aboutToShow, this, [&c] { c.Options1Click(); });

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  add(help, QStringLiteral("&Contents"), [this] {
    openHelp();
  })->setShortcuts(QKeySequence::HelpContents);
  help->addSeparator();
  add(help, QStringLiteral("&About..."), [this] {
    aboutView_->show();
    aboutView_->raise();
  });

  for (QMenu* m : {fileMenu_, edit, runMenu, options, help}) {
    connect(m, &QMenu::aboutToShow, this, &MainWindowView::updateMenus);
    assignMnemonics(m);
  }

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

void MainWindowView::updateMenus() {
  const MainControl& c = *control_;
  const CubeList& list = c.list;
  const bool any = list.anySelected();
  const bool notEmpty = !list.empty();
  fileMenu_->setEnabled(c.startUp.fileMenuEnabled);
  for (QAction* a : fileMenu_->actions()) a->setEnabled(true);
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
  action(QStringLiteral("Start Search for Selected Cubes..."))->setEnabled(any && tables);

  const Autorun& a = c.autorun;
  twoPhaseAutorun_->setText(QString::fromStdString(a.twoPhaseItem.caption));
  twoPhaseAutorun_->setEnabled(a.twoPhaseItem.enabled && tables);
  optimalAutorun_->setText(QString::fromStdString(a.optimalItem.caption));
  optimalAutorun_->setEnabled(a.optimalItem.enabled && tables);

  action(QStringLiteral("Create Tables..."))->setEnabled(c.startUp.createTablesEnabled());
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
  for (QAction* p : popup) {
    if (p->isSeparator()) continue;
    p->setEnabled(plain(p->text()) == QStringLiteral("Clear Main Window")
                      ? notEmpty
                      : list.selectionCommandsEnabled());
  }
  bool hasManeuver = false;
  if (list.popupIndex >= 0 && list.popupIndex < list.count()) {
    const ListEntry& e = list.entry(list.popupIndex);
    hasManeuver = !e.solverManeuver.empty() ||
                  (!e.optimalManeuver.empty() && !isStatusText(e.optimalManeuver));
  }
  for (QAction* p : cubeMenu_->actions()) {
    const QString t = plain(p->text());
    if (t.startsWith(QStringLiteral("Copy")))
      p->setEnabled(hasManeuver);
    else if (t.startsWith(QStringLiteral("Rotate")) || t.startsWith(QStringLiteral("Reflect")) ||
             t.startsWith(QStringLiteral("Invert")))
      p->setEnabled(list.cubeMenuTransformsEnabled());
  }

  // While tables are made the file commands are off, their keys included (a shortcut works
  // even when its menu is disabled).
  if (!c.startUp.fileMenuEnabled)
    for (QAction* a : fileMenu_->actions()) a->setEnabled(false);
}

void MainWindowView::afterStartUp() {
  const StartUp& s = control_->startUp;
  progressBar_->setVisible(s.progressVisible);
  progressLabel_->setVisible(s.progressVisible);
  const QString hint = QString::fromStdString(s.statusText());
  tablesHint_->setText(hint);
  tablesHint_->setVisible(!hint.isEmpty());
  editorView_->updateControls();
  updateMenus();
}

void MainWindowView::updateTitle() {
  setWindowTitle(QString::fromStdString(control_->list.windowTitle()));
}

void MainWindowView::listChanged() {
  if (control_->closed) return;
  knownCount_ = control_->list.count();
  updateTitle();
  updateMenus();
  listView_->refresh();
}

void MainWindowView::openHelp() {
  const std::filesystem::path programDir = programDirectory();
  const std::optional<std::filesystem::path> index = findHelpIndex(programDir, kSourceDocDir);
  if (!index) {
    std::string looked;
    for (const std::filesystem::path& dir : helpFolders(programDir, kSourceDocDir))
      looked += "\n" + dir.string();
    ui_.messageBox("The help (index.html) was not found. It was looked for in:" + looked, "Error",
                   MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(index->string()));
  const bool opened = openUrl ? openUrl(url) : QDesktopServices::openUrl(url);
  if (!opened)
    ui_.messageBox("No web browser could be started to show the help. Open " + index->string() +
                       " in a browser of your choice.",
                   "Error", MsgIcon::Error, MsgButtons::Ok);
}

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
  const PrintLayout layout = printLayout(printer_->logicalDpiY(), printer_->height());
  QFont font = painter.font();
  font.setPixelSize(3 * layout.d);
  painter.setFont(font);
  QtCanvas canvas(&painter);
  const int printed = qd::printCubes(
      list, selectedOnly, layout,
      {canvas, [this] { return printer_->newPage(); }, [this] { loop_.processPendingMessages(); }});
  painter.end();
  return printed > 0;
}

void MainWindowView::closeEvent(QCloseEvent* event) {
  if (control_->closed || control_->Close()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace qd
