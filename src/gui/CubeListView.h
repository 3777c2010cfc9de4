// The cube list on the screen: the visible rows drawn into one off-screen pixmap, the live
// controls of each visible row, both scroll bars and the mouse. Every decision (selection,
// searches, names) is the list's; this widget draws its state and forwards the clicks.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "gui/QtCanvas.h"
#include "list/ListDisplay.h"
#include "list/ListGeometry.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace qd {

class CubeList;

class CubeListView final : public QWidget {
  Q_OBJECT

 public:
  // Connects itself to the list as its display and canvas. The cubes are drawn in `colors`,
  // which must outlive the view.
  CubeListView(CubeList& list, const ColorScheme& colors, QWidget* parent = nullptr);
  ~CubeListView() override;

  // What the list tells its display.
  void refresh();
  void updateScrollBar();
  void scrollToTop();
  void resetRowCache() { cacheFirst_ = cacheLast_ = -1; }
  void hideRowControls();
  void setRunGlyph(int index, bool running);

  int scrollY() const { return scrollY_; }
  int scrollX() const { return scrollX_; }
  // Scrolls just far enough that the entry's whole row is visible.
  void scrollToRow(int index);
  // The width the rows need in the current font: a 21-move maneuver fits whole.
  int contentWidth() const { return contentWidth_; }
  // The colour behind a selected row.
  QColor selectionColor() const;
  QScrollBar* verticalBar() const { return vbar_; }
  QScrollBar* horizontalBar() const { return hbar_; }
  QWidget* paintBox() const { return box_; }
  // The run/stop button of the k-th control set, and the entry it serves (-1: none).
  QToolButton* runButton(int set) const;
  int rowOfSet(int set) const;
  int controlSets() const { return static_cast<int>(sets_.size()); }

 signals:
  // A right click on an entry (the list's popupIndex is set) or elsewhere, at a screen point.
  void cubeMenuRequested(const QPoint& globalPos);
  void listMenuRequested(const QPoint& globalPos);
  // Something the list shows changed by a row control or a click (the window updates menus).
  void listChanged();
  void captionChanged(const QString& caption);
  // The list changed the facelet editor's cube; with showPage its page is to come up.
  void faceletEditorChanged(bool showPage);
  // A left click on entry `index` (after the selection followed it).
  void entryClicked(int index);
  // A long list operation began or ended, or its text changed (CubeList::busy()).
  void busyChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The list's notifications, passed on (QWidget has members of the same names).
  class Display final : public ListDisplay {
   public:
    explicit Display(CubeListView& view) : view_(view) {}
    void repaint() override { view_.refresh(); }
    void updateGeometry() override { view_.updateScrollBar(); }
    void scrollToTop() override { view_.scrollToTop(); }
    void resetRowCache() override { view_.resetRowCache(); }
    void hideRowControls() override { view_.hideRowControls(); }
    void setRunGlyph(int index, bool running) override { view_.setRunGlyph(index, running); }
    void captionChanged(const std::string& caption) override {
      emit view_.captionChanged(QString::fromStdString(caption));
    }
    void faceletEditorChanged(bool showPage) override { emit view_.faceletEditorChanged(showPage); }
    void busyChanged() override { emit view_.busyChanged(); }

   private:
    CubeListView& view_;
  };

  struct RowControls {
    QToolButton* run = nullptr;
    QPushButton* solver = nullptr;
    QLineEdit* name = nullptr;
    QCheckBox* optimal = nullptr;
    int row = -1;
  };

  // The row control that has the keyboard focus: its entry, which of the four, where the
  // name's cursor stands; row -1 when none has it.
  struct FocusedControl {
    int row = -1;
    int kind = 0;
    int cursor = 0;
    QWidget* widget = nullptr;
  };
  FocusedControl focusedControl() const;
  void restoreFocus(const FocusedControl& focus, const RowRange& rows);

  void paintList();
  void placeRows();
  void ensureControlSets(int needed);
  void layoutBars();
  void onVerticalScroll(int position);
  void onHorizontalScroll(int position);
  void mouseDown(QMouseEvent* event);
  // Runs a row command; a refusal of the list (an entry gone) is reported, not thrown on.
  template <typename F>
  void rowCommand(F&& command);

  CubeList& list_;
  const ColorScheme& colors_;
  Display display_{*this};
  QWidget* box_;
  QScrollBar* vbar_;
  QScrollBar* hbar_;
  QPixmap bitmap_;
  QtCanvas canvas_;
  std::vector<RowControls> sets_;
  QIcon runGlyph_, stopGlyph_;
  int scrollX_ = 0, scrollY_ = 0;
  int contentWidth_ = kListContentWidth;
  int runLeft_ = 0;
  int cacheFirst_ = -1, cacheLast_ = -1;
  bool settingBar_ = false;
};

}  // namespace qd
