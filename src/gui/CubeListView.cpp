#include "gui/CubeListView.h"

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

#include "list/CubeList.h"
#include "list/ListEntry.h"
#include "list/RowCommands.h"
#include "platform/Ui.h"

namespace qd {

namespace {

constexpr int kNameMaxLength = 30;
constexpr int kManeuverLeft = 160;
constexpr int kMinSolverWidth = 58;
constexpr int kOptimalLeft = 350;
constexpr int kRunLeft = 410;

// The font of the row texts.
QFont rowFont(QFont font) {
  font.setPixelSize(11);
  return font;
}

// As wide as the longest maneuver line a row shows: 21 moves of the widest kind and the
// length comment of an optimal result.
int neededContentWidth(const QFont& font) {
  const QFontMetrics metrics(rowFont(font));
  QString widest;
  for (const char* move : {"U'", "R'", "F'", "D'", "L'", "B'", "U2", "R2", "F2", "D2", "L2", "B2"})
    if (widest.isEmpty() ||
        metrics.horizontalAdvance(QString::fromLatin1(move)) > metrics.horizontalAdvance(widest))
      widest = QString::fromLatin1(move);
  const QString line = (widest + QLatin1Char(' ')).repeated(21) + QStringLiteral(" (21f*)");
  return std::max(kListContentWidth, kManeuverLeft + metrics.horizontalAdvance(line) + 12);
}

// The row glyphs: a green triangle to run, a red square to stop.
QIcon makeGlyph(bool stop) {
  QPixmap pm(16, 16);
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

CubeListView::CubeListView(CubeList& list, const ColorScheme& colors, QWidget* parent)
    : QWidget(parent),
      list_(list),
      colors_(colors),
      box_(new QWidget(this)),
      vbar_(new QScrollBar(Qt::Vertical, this)),
      hbar_(new QScrollBar(Qt::Horizontal, this)),
      runGlyph_(makeGlyph(false)),
      stopGlyph_(makeGlyph(true)) {
  box_->setAttribute(Qt::WA_OpaquePaintEvent);
  box_->setFocusPolicy(Qt::ClickFocus);
  box_->installEventFilter(this);
  vbar_->setRange(0, kScrollRange);
  connect(vbar_, &QScrollBar::valueChanged, this, &CubeListView::onVerticalScroll);
  connect(hbar_, &QScrollBar::valueChanged, this, &CubeListView::onHorizontalScroll);
  ensureControlSets(kRowControlSets);
  // The run button stands right of the "optimal" box, however wide its text is here.
  runLeft_ = std::max(kRunLeft, kOptimalLeft + sets_.front().optimal->width() + 2);
  contentWidth_ = std::max(neededContentWidth(font()), runLeft_ + 23 + 8);
  list_.setDisplay(&display_);
  list_.canvas = &canvas_;
}

CubeListView::~CubeListView() {
  list_.setDisplay(nullptr);
  if (list_.canvas == &canvas_) list_.canvas = nullptr;
}

QToolButton* CubeListView::runButton(int set) const { return sets_.at(set).run; }
int CubeListView::rowOfSet(int set) const { return sets_.at(set).row; }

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
    // Wide enough for the longer caption in the button's own font.
    const int captionWidth =
        s.solver->fontMetrics().horizontalAdvance(QStringLiteral("Generator:")) + 16;
    s.solver->setFixedSize(std::max(kMinSolverWidth, captionWidth), 22);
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
    connect(s.name, &QLineEdit::textEdited, this, [this, k](const QString& text) {
      rowCommand([&] { SetName(list_, sets_[k].row, text.toStdString()); });
    });
    connect(s.optimal, &QCheckBox::clicked, this, [this, k](bool on) {
      rowCommand([&] { sets_[k].optimal->setChecked(SetOptimal(list_, sets_[k].row, on)); });
    });
    sets_.push_back(s);
  }
}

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

void CubeListView::updateScrollBar() {
  const int h = box_->height();
  const int ch = contentHeight(list_.count(), h, scrollY_);
  const VerticalBar bar = qd::verticalBar(ch, h, scrollY_);
  settingBar_ = true;
  // Nothing to scroll: a full-length thumb (a bar over 0..0) rather than a sliver at the top.
  vbar_->setMaximum(ch > h ? kScrollRange : 0);
  vbar_->setValue(bar.position);
  vbar_->setSingleStep(bar.smallStep);
  // The page sets the thumb's length: proportional to the visible part of the list.
  vbar_->setPageStep(bar.pageStep);
  settingBar_ = false;
}

void CubeListView::scrollToRow(int index) {
  if (index < 0 || index >= list_.count()) return;
  const int h = box_->height();
  const int top = kRowHeight * index;  // the row with its margins: 108 pixels from here
  const int bottom = top + kRowHeight + kFirstRowTop;
  if (top < scrollY_)
    scrollY_ = top;
  else if (bottom > scrollY_ + h)
    scrollY_ = std::max(0, bottom - h);
  else
    return;
  updateScrollBar();
  placeRows();
}

QColor CubeListView::selectionColor() const {
  // The desktop's selection colour, light enough for the black texts on it.
  const QColor highlight = palette().color(QPalette::Highlight);
  const QColor window = palette().color(QPalette::Window);
  const auto mix = [](int a, int b) { return (a * 2 + b * 3) / 5; };
  return QColor(mix(highlight.red(), window.red()), mix(highlight.green(), window.green()),
                mix(highlight.blue(), window.blue()));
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

void CubeListView::setRunGlyph(int index, bool running) {
  for (RowControls& s : sets_)
    if (s.row == index && index >= 0) s.run->setIcon(running ? stopGlyph_ : runGlyph_);
}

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
  scrollX_ = scrollXForPosition(position, hbar_->maximum(), box_->width(), contentWidth_);
  if (scrollX_ == 0 && position != 0 && contentWidth_ <= box_->width()) {
    QSignalBlocker block(hbar_);
    hbar_->setValue(0);
  }
  placeRows();
}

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
  const int boxWidth = w - kScrollBarSize;
  // The horizontal bar only when the rows are wider than the room they have.
  const bool wide = contentWidth_ > boxWidth;
  const int boxHeight = wide ? h - kScrollBarSize : h;
  vbar_->setGeometry(boxWidth, 0, kScrollBarSize, boxHeight);
  hbar_->setGeometry(0, h - kScrollBarSize, boxWidth, kScrollBarSize);
  hbar_->setVisible(wide);
  box_->setGeometry(0, 0, boxWidth, boxHeight);
  // One bar unit per pixel, the visible width as the page: a proportional thumb.
  hbar_->setRange(0, std::max(0, contentWidth_ - boxWidth));
  hbar_->setPageStep(std::max(1, boxWidth));
  hbar_->setSingleStep(10);
  if (!wide && scrollX_ != 0) {
    scrollX_ = 0;
    QSignalBlocker block(hbar_);
    hbar_->setValue(0);
  }
}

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
  if (i >= 0) emit entryClicked(i);
}

void CubeListView::placeRows() {
  paintList();
  box_->update();
}

void CubeListView::paintList() {
  const QSize size = box_->size();
  if (bitmap_.size() != size) bitmap_ = QPixmap(size.isEmpty() ? QSize(1, 1) : size);
  const QColor window = palette().color(QPalette::Window);
  bitmap_.fill(window);
  if (list_.empty()) {
    hideRowControls();
    return;
  }
  const RowRange rows = visibleRows(list_.count(), size.height(), scrollY_);
  ensureControlSets(rows.size());
  const bool newRange = rows.first != cacheFirst_ || rows.last != cacheLast_;
  // The control sets serve whichever entries are on the screen. The keyboard focus belongs to
  // an entry's control, not to a place on the screen: it goes along when the rows move.
  const FocusedControl focus = focusedControl();

  QPainter p(&bitmap_);
  p.setFont(rowFont(p.font()));
  const QColor selectedColor = selectionColor();
  const QColor highlight = palette().color(QPalette::Highlight);
  canvas_.setPainter(&p);
  for (int i = rows.first; i <= rows.last; ++i) {
    ListEntry& e = list_.entry(i);
    const int y = kRowHeight * i + kFirstRowTop - scrollY_;
    const int x0 = -scrollX_;
    // A selected row is filled from edge to edge, its texts on the same colour.
    const QColor rowColor = e.selected ? selectedColor : window;
    if (e.selected) {
      const QRect row(0, kRowHeight * i + kFirstRowTop / 2 - scrollY_, size.width(), kRowHeight);
      p.fillRect(row, rowColor);
      p.setPen(QPen(highlight, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(row.adjusted(1, 1, -1, -1));
    }
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(rowColor);
    const int ascent = p.fontMetrics().ascent();
    p.drawText(x0 + 3, y + ascent, QString::number(i + 1) + QLatin1Char('.'));

    e.draw(canvas_, e.placement, colors_, scrollX_, scrollY_);

    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(rowColor);
    p.setBrush(Qt::NoBrush);
    // Right-aligned just before the name box, whatever the width of the desktop's font.
    const QString nameLabel = QStringLiteral("Pattern Name:");
    const int labelX = std::min(x0 + 103, x0 + 176 - p.fontMetrics().horizontalAdvance(nameLabel));
    p.drawText(labelX, y + 60 + ascent, nameLabel);
    p.drawText(x0 + kManeuverLeft, y + 24 + ascent, QString::fromStdString(rowManeuverText(e)));

    RowControls& s = sets_[i - rows.first];
    s.row = i;
    const int top = kRowHeight * i - scrollY_;
    s.run->move(x0 + runLeft_, top + 66);
    s.solver->move(x0 + 220, y);
    s.name->move(x0 + 180, top + 68);
    s.optimal->move(x0 + kOptimalLeft, top + 68);
    s.solver->setText(e.showSolver ? QStringLiteral("Solver:") : QStringLiteral("Generator:"));
    const QString name = QString::fromStdString(e.name);
    if (s.name->text() != name) s.name->setText(name);
    s.optimal->setChecked(e.optimal);
    s.optimal->setToolTip(e.optimal ? QString::fromStdString(searchLogText(e.searchLog))
                                    : QString());
    if (newRange) s.run->setIcon(e.running ? stopGlyph_ : runGlyph_);
    for (QWidget* w : {static_cast<QWidget*>(s.run), static_cast<QWidget*>(s.solver),
                       static_cast<QWidget*>(s.name), static_cast<QWidget*>(s.optimal)})
      w->show();
  }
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
  restoreFocus(focus, rows);
}

CubeListView::FocusedControl CubeListView::focusedControl() const {
  QWidget* focused = box_->window()->focusWidget();
  if (!focused) return {};
  for (const RowControls& s : sets_) {
    const QWidget* controls[] = {s.run, s.solver, s.name, s.optimal};
    for (int kind = 0; kind < 4; ++kind)
      if (controls[kind] == focused && s.row >= 0)
        return {s.row, kind, s.name == focused ? s.name->cursorPosition() : 0, focused};
  }
  return {};
}

void CubeListView::restoreFocus(const FocusedControl& focus, const RowRange& rows) {
  if (focus.row < 0) return;
  if (focus.row < rows.first || focus.row > rows.last) {
    // Its entry scrolled out of sight: the list keeps the focus, no other entry takes it.
    box_->setFocus(Qt::OtherFocusReason);
    return;
  }
  RowControls& s = sets_[focus.row - rows.first];
  QWidget* controls[] = {s.run, s.solver, s.name, s.optimal};
  QWidget* target = controls[focus.kind];
  if (target == focus.widget) return;
  target->setFocus(Qt::OtherFocusReason);
  if (target == s.name) s.name->setCursorPosition(focus.cursor);
}

}  // namespace qd
