/*
 * Shows the cube list as a scrolling column of rows. Pictures and text are painted into an
 * off-screen pixmap, while the buttons, name box and check box of each visible row are real
 * widgets from a pool, moved over it. Clicks, edits and scrolling change the list or the scroll
 * offsets and then call placeRows, which repaints the pixmap and hands the pool out again. The
 * view lends its display and canvas to the list, so the list must still exist when the view is
 * destroyed.
 */
#include "mainwindow/CubeListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

#include "cube/FaceCube.h"
#include "mainwindow/CubeList.h"
#include "mainwindow/RowCommands.h"
#include "platform/Ui.h"

namespace qd {

namespace {

// QLineEdit also cuts text set by the program at this length, so a longer stored name appears
// shortened in the box.
constexpr int kNameMaxLength = 30;

// The row glyphs: a green triangle to run, a red square to stop.
QIcon makeGlyph(bool stop) {
  QPixmap pm(16, 16);
  // A new pixmap holds undefined pixels, so it is cleared before the shape is drawn.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  if (stop) {
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(3, 3, 10, 10);
  } else {
    p.setBrush(QColor(30, 160, 30));
    p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
  }
  return QIcon(pm);
}

}  // namespace

// The scroll bars keep fixed ranges whatever the list holds; the scroll handlers convert their
// positions to pixel offsets.
CubeListView::CubeListView(CubeList& list, QWidget* parent)
    : QWidget(parent),
      list_(list),
      box_(new QWidget(this)),
      vbar_(new QScrollBar(Qt::Vertical, this)),
      hbar_(new QScrollBar(Qt::Horizontal, this)),
      runGlyph_(makeGlyph(false)),
      stopGlyph_(makeGlyph(true)) {
  // The event filter covers the whole box with the pixmap, so Qt need not erase the background
  // first.
  box_->setAttribute(Qt::WA_OpaquePaintEvent);
  box_->setFocusPolicy(Qt::ClickFocus);
  box_->installEventFilter(this);
  vbar_->setRange(0, kScrollRange);
  hbar_->setRange(0, 100);
  connect(vbar_, &QScrollBar::valueChanged, this, &CubeListView::onVerticalScroll);
  connect(hbar_, &QScrollBar::valueChanged, this, &CubeListView::onHorizontalScroll);
  ensureControlSets(kRowControlSets);
  list_.setDisplay(&display_);
  list_.canvas = &canvas_;
}

// Takes back the pointers the constructor lent out. A canvas is cleared only when it is still
// ours, so one set by other code stays in place.
CubeListView::~CubeListView() {
  list_.setDisplay(nullptr);
  if (list_.canvas == &canvas_) list_.canvas = nullptr;
  // Entries outlive this view in the window's teardown order; they must not keep our canvas.
  for (int i = 0; i < list_.count(); ++i)
    if (list_.entry(i).canvas == &canvas_) list_.entry(i).canvas = nullptr;
}

// Both accessors use at(), so an index outside the pool throws std::out_of_range. rowOfSet gives
// -1 for a set that shows no row.
QToolButton* CubeListView::runButton(int set) const { return sets_.at(set).run; }
int CubeListView::rowOfSet(int set) const { return sets_.at(set).row; }

// Grows the pool and never shrinks it. The handlers capture the index of the set, not a row,
// because scrolling gives a set to other rows; the row is looked up when the signal arrives.
void CubeListView::ensureControlSets(int needed) {
  while (static_cast<int>(sets_.size()) < needed) {
    const int k = static_cast<int>(sets_.size());
    RowControls s;
    s.run = new QToolButton(box_);
    s.run->setAutoRaise(true);
    s.run->setFixedSize(23, 22);
    s.run->setIcon(runGlyph_);
    s.solver = new QPushButton(box_);
    s.solver->setFlat(true);
    s.solver->setFixedSize(58, 22);
    s.name = new QLineEdit(box_);
    s.name->setMaxLength(kNameMaxLength);
    s.name->setFixedWidth(150);
    s.optimal = new QCheckBox(QStringLiteral("optimal"), box_);
    s.optimal->setFixedWidth(std::max(60, s.optimal->sizeHint().width()));
    for (QWidget* w : {static_cast<QWidget*>(s.run), static_cast<QWidget*>(s.solver),
                       static_cast<QWidget*>(s.name), static_cast<QWidget*>(s.optimal)})
      w->hide();

    connect(s.run, &QToolButton::clicked, this,
            [this, k] { rowCommand([&] { ToggleSearch(list_, sets_[k].row); }); });
    connect(s.solver, &QPushButton::clicked, this,
            [this, k] { rowCommand([&] { ToggleSolverShown(list_, sets_[k].row); }); });
    // textEdited comes only from typing, so the setText in paintList does not call SetName.
    connect(s.name, &QLineEdit::textEdited, this, [this, k](const QString& text) {
      rowCommand([&] { SetName(list_, sets_[k].row, text.toStdString()); });
    });
    // The box shows what SetOptimal returned, which may differ from what was clicked. setChecked
    // does not emit clicked, so this does not call itself.
    connect(s.optimal, &QCheckBox::clicked, this, [this, k](bool on) {
      rowCommand([&] { sets_[k].optimal->setChecked(SetOptimal(list_, sets_[k].row, on)); });
    });
    sets_.push_back(s);
  }
}

// Catches errors here because Qt does not allow exceptions to pass through its signal delivery.
// The rows are redrawn and the change is reported after a failure too.
template <typename F>
void CubeListView::rowCommand(F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    list_.ui().messageBox(e.what(), kListTitle, MsgIcon::Error, MsgButtons::Ok);
  }
  placeRows();
  emit listChanged();
}

void CubeListView::refresh() { placeRows(); }

// Derives the bar from scrollY_, never the reverse. settingBar_ makes onVerticalScroll ignore the
// change, otherwise the rounded bar position would overwrite the exact offset.
void CubeListView::updateScrollBar() {
  const int h = box_->height();
  const int ch = contentHeight(list_.count(), h, scrollY_);
  const VerticalBar bar = qd::verticalBar(ch, h, scrollY_);
  settingBar_ = true;
  vbar_->setValue(bar.position);
  vbar_->setSingleStep(bar.smallStep);
  vbar_->setPageStep(bar.largeStep);
  settingBar_ = false;
}

void CubeListView::scrollToTop() {
  scrollY_ = 0;
  updateScrollBar();
  placeRows();
}

void CubeListView::hideRowControls() {
  for (RowControls& s : sets_) {
    s.run->hide();
    s.solver->hide();
    s.name->hide();
    s.optimal->hide();
    s.row = -1;
  }
}

// Sets without a row hold -1; the test of index keeps a call with -1 from matching them.
void CubeListView::setRunGlyph(int index, bool running) {
  for (RowControls& s : sets_)
    if (s.row == index && index >= 0) s.run->setIcon(running ? stopGlyph_ : runGlyph_);
}

// When the rows fit into the box there is nothing to scroll, so the bar is put back to 0.
void CubeListView::onVerticalScroll(int position) {
  if (settingBar_) return;
  const int h = box_->height();
  const int ch = contentHeight(list_.count(), h, scrollY_);
  if (ch <= h) {
    scrollY_ = 0;
    settingBar_ = true;
    vbar_->setValue(0);
    settingBar_ = false;
  } else {
    scrollY_ = scrollYForPosition(position, ch, h);
  }
  placeRows();
}

void CubeListView::onHorizontalScroll(int position) {
  scrollX_ = scrollXForPosition(position, hbar_->maximum(), box_->width());
  if (scrollX_ == 0 && position != 0 && kListContentWidth <= box_->width()) {
    QSignalBlocker block(hbar_);
    hbar_->setValue(0);
  }
  placeRows();
}

// The bar clamps the new position to its range, and the offset is computed from the value read
// back, so bar and rows agree at both ends.
void CubeListView::wheelEvent(QWheelEvent* event) {
  const int h = box_->height();
  const int ch = contentHeight(list_.count(), h, scrollY_);
  if (ch <= h) {
    scrollY_ = 0;
  } else {
    const int position = wheelPosition(vbar_->value(), event->angleDelta().y(), ch, h);
    settingBar_ = true;
    vbar_->setValue(position);
    settingBar_ = false;
    scrollY_ = scrollYForPosition(vbar_->value(), ch, h);
  }
  placeRows();
  event->accept();
}

void CubeListView::resizeEvent(QResizeEvent*) {
  layoutBars();
  updateScrollBar();
  placeRows();
}

void CubeListView::layoutBars() {
  const int w = width(), h = height();
  vbar_->setGeometry(w - kScrollBarSize, 0, kScrollBarSize, h - kScrollBarSize);
  hbar_->setGeometry(0, h - kScrollBarSize, w - kScrollBarSize, kScrollBarSize);
  box_->setGeometry(0, 0, w - kScrollBarSize, h - kScrollBarSize);
}

// Returning true keeps the box from handling the event itself. A repaint only copies the finished
// pixmap, without drawing any row again.
bool CubeListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_) {
    if (event->type() == QEvent::Paint) {
      QPainter p(box_);
      p.drawPixmap(0, 0, bitmap_);
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      mouseDown(static_cast<QMouseEvent*>(event));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CubeListView::mouseDown(QMouseEvent* event) {
  box_->setFocus();
  const QPoint pos = event->position().toPoint();
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  const int i = entryAt(pos.x(), pos.y(), scrollX_, scrollY_, list_.count(), right);
  if (right) {
    if (i >= 0) {
      // The list learns the row before the signal goes out, because the receiver sets the state of
      // the menu items from the list.
      list_.OpenCubeMenu(i);
      emit cubeMenuRequested(event->globalPosition().toPoint());
    } else {
      emit listMenuRequested(event->globalPosition().toPoint());
    }
    return;
  }
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (i >= 0)
    list_.ClickEntry(i, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
  else
    list_.ClickOutside();
  placeRows();
  emit listChanged();
}

void CubeListView::placeRows() {
  paintList();
  box_->update();
}

// Draws the visible rows and gives row i the control set i - rows.first. With rows 5 to 8 visible,
// row 5 uses set 0 and row 8 uses set 3; later sets are hidden.
void CubeListView::paintList() {
  const QSize size = box_->size();
  // A painter cannot start on a null pixmap, so an empty box still gets one pixel.
  if (bitmap_.size() != size) bitmap_ = QPixmap(size.isEmpty() ? QSize(1, 1) : size);
  const QColor window = palette().color(QPalette::Window);
  bitmap_.fill(window);
  if (list_.empty()) {
    hideRowControls();
    return;
  }
  const RowRange rows = visibleRows(list_.count(), size.height(), scrollY_);
  ensureControlSets(rows.size());
  // While the range stays the same, the run icons are left as setRunGlyph last set them.
  const bool newRange = rows.first != cacheFirst_ || rows.last != cacheLast_;

  QPainter p(&bitmap_);
  QFont small = p.font();
  small.setPixelSize(11);
  p.setFont(small);
  canvas_.setPainter(&p);
  for (int i = rows.first; i <= rows.last; ++i) {
    FaceletCube& e = list_.entry(i);
    const int y = kRowHeight * i + kFirstRowTop - scrollY_;
    const int x0 = -scrollX_;
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(window);
    const int ascent = p.fontMetrics().ascent();
    p.drawText(x0 + 3, y + ascent, QString::number(i + 1) + QLatin1Char('.'));

    // The entry draws into the pixmap through our canvas and then gets its own canvas back.
    Canvas* own = e.canvas;
    e.canvas = &canvas_;
    e.draw(scrollX_, scrollY_);
    e.canvas = own;

    // The entry drew with the same painter and may have left other settings.
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(window);
    p.setBrush(Qt::NoBrush);
    // Right-aligned just before the name box, whatever the width of the desktop's font.
    const QString nameLabel = QStringLiteral("Pattern Name:");
    // A label 70 pixels wide starts at 103, as 176 - 70 = 106 lies further right. One 90 wide
    // starts at 86 and so ends at 176, just before the name box at 180.
    const int labelX = std::min(x0 + 103, x0 + 176 - p.fontMetrics().horizontalAdvance(nameLabel));
    p.drawText(labelX, y + 60 + ascent, nameLabel);
    p.drawText(x0 + 160, y + 24 + ascent, QString::fromStdString(rowManeuverText(e)));
    // drawRect puts the right and bottom lines one pixel past the inclusive corner of the QRect,
    // so the corner at 138 and 105 gives lines at 139 and 106.
    if (e.selected)
      p.drawRect(
          QRect(QPoint(x0 + 3, y - 2), QPoint(x0 + 139 - 1, kRowHeight * i + 106 - scrollY_ - 1)));

    RowControls& s = sets_[i - rows.first];
    s.row = i;
    const int top = kRowHeight * i - scrollY_;
    s.run->move(x0 + 410, top + 66);
    s.solver->move(x0 + 220, y);
    s.name->move(x0 + 180, top + 68);
    s.optimal->move(x0 + 350, top + 68);
    s.solver->setText(e.showSolver ? QStringLiteral("Solver:") : QStringLiteral("Generator:"));
    const QString name = QString::fromStdString(e.name);
    // Setting the same text again would move the cursor to the end while the user is typing.
    if (s.name->text() != name) s.name->setText(name);
    s.optimal->setChecked(e.optimal);
    s.optimal->setToolTip(e.optimal ? QString::fromStdString(e.searchLog) : QString());
    if (newRange) s.run->setIcon(e.running ? stopGlyph_ : runGlyph_);
    for (QWidget* w : {static_cast<QWidget*>(s.run), static_cast<QWidget*>(s.solver),
                       static_cast<QWidget*>(s.name), static_cast<QWidget*>(s.optimal)})
      w->show();
  }
  // The painter is local to this call, so the canvas must not keep its address.
  canvas_.setPainter(nullptr);
  cacheFirst_ = rows.first;
  cacheLast_ = rows.last;
  for (int k = rows.size(); k < static_cast<int>(sets_.size()); ++k) {
    RowControls& s = sets_[k];
    s.run->hide();
    s.solver->hide();
    s.name->hide();
    s.optimal->hide();
    s.row = -1;
  }
}

}  // namespace qd
