// The main window ("Maneuver Window"): the cube list on the left, the editor pages on the right
// with the start-up progress bar, the menus and the list's popup menus. The window's logic is
// MainControl's; this class shows its state and forwards the user's actions to it.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "gui/QtUi.h"
#include "control/MainControl.h"
#include "platform/ProgressSink.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QTabWidget;
class QUrl;

namespace qd {

class AboutView;
class AutorunThreadsView;
class CubeListView;
class FaceletEditorView;
class StartSearchView;
class StatisticsView;
class TwoPhaseOptionsView;

class MainWindowView : public QMainWindow {
  Q_OBJECT

 public:
  // The start-up message is posted to `loop`; tables load once the event loop runs.
  MainWindowView(MainLoop& loop, MainControlSetup setup, QWidget* parent = nullptr);
  ~MainWindowView() override;

  MainControl& control() { return *control_; }
  CubeListView& listView() { return *listView_; }
  QPrinter& printer() { return *printer_; }
  QMenu* cubeMenu() const { return cubeMenu_; }
  QMenu* listMenu() const { return listMenu_; }
  QProgressBar* progressBar() const { return progressBar_; }
  FaceletEditorView& editorView() const { return *editorView_; }
  // The action of a menu item by its caption without "&" (menus and popups alike); null if none.
  QAction* action(const QString& caption) const;

  // "Print All Cubes" / "Print Selected Cubes" on the current printer; false when nothing was
  // printed (the reason has been shown).
  bool printCubes(bool selectedOnly);

  // Shows a URL in the desktop's browser; QDesktopServices unless a test says otherwise.
  std::function<bool(const QUrl&)> openUrl;
  // The line under the editor that says why the searches are off (hidden while they are on).
  QLabel* tablesHint() const { return tablesHint_; }
  QLabel* autorunStatus() const { return autoRunIdx_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Progress final : public ProgressSink {
   public:
    Progress(MainWindowView& view, MainLoop& loop) : view_(view), loop_(loop) {}
    void showProgress(int min, int max, const std::string& caption) override;
    void setPosition(int position) override;
    void processPendingMessages() override;

   private:
    MainWindowView& view_;
    MainLoop& loop_;
  };

  void buildMenus();
  void buildPopups();
  QAction* add(QMenu* menu, const QString& caption, std::function<void()> handler);
  // Runs a menu command; an exception becomes an error box.
  void run(const std::function<void()>& command);
  void updateMenus();
  void afterStartUp();
  void listChanged();
  void updateTitle();
  void openHelp();

  QtUi ui_;
  Progress progress_;
  QTabWidget* pages_ = nullptr;
  QWidget* editorPage_ = nullptr;
  QScrollArea* editorScroll_ = nullptr;
  int knownCount_ = 0;
  FaceletEditorView* editorView_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* progressLabel_ = nullptr;
  QLabel* autoRunIdx_ = nullptr;
  QLabel* tablesHint_ = nullptr;
  std::unique_ptr<MainControl> control_;
  CubeListView* listView_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  QMenu* fileMenu_ = nullptr;
  QMenu* cubeMenu_ = nullptr;
  QMenu* listMenu_ = nullptr;
  std::vector<QAction*> actions_;
  QAction* twoPhaseAutorun_ = nullptr;
  QAction* optimalAutorun_ = nullptr;
  TwoPhaseOptionsView* twoPhaseView_ = nullptr;
  StartSearchView* startView_ = nullptr;
  AutorunThreadsView* threadsView_ = nullptr;
  StatisticsView* statisticsView_ = nullptr;
  AboutView* aboutView_ = nullptr;
  MainLoop::HandlerId handler_ = 0;
  MainLoop& loop_;
};

}  // namespace qd
