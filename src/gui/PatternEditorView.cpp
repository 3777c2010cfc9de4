#include "gui/PatternEditorView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/MainControl.h"
#include "cube/CubeDefs.h"
#include "gui/EditorCursors.h"
#include "gui/QtCanvas.h"
#include "platform/Ui.h"

namespace qd {

namespace {

constexpr int kShapeSize = 22;
constexpr int kCurrentShapeSize = 30;

Qt::CheckState toQt(CheckState s) {
  switch (s) {
    case CheckState::Unchecked:
      return Qt::Unchecked;
    case CheckState::Checked:
      return Qt::Checked;
    case CheckState::Grayed:
      break;
  }
  return Qt::PartiallyChecked;
}

CheckState fromQt(Qt::CheckState s) {
  if (s == Qt::Unchecked) return CheckState::Unchecked;
  if (s == Qt::Checked) return CheckState::Checked;
  return CheckState::Grayed;
}

void setCheckedQuietly(QCheckBox* box, Qt::CheckState state) {
  if (box->checkState() == state) return;
  const QSignalBlocker block(box);
  box->setCheckState(state);
}

}  // namespace

// ---- shapes ----

PatternShape::PatternShape(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
}

void PatternShape::setColor(uint32_t bgr) {
  if (bgr == color_) return;
  color_ = bgr;
  update();
}

void PatternShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(toQColor(color_));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PatternShape::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressed();
}

// ---- cells ----

PatternCellGrid::PatternCellGrid(PatternEditor& editor, int box, QWidget* parent)
    : QWidget(parent), editor_(editor), box_(box) {
  setFixedSize(2 * kPitch + kCellSize, 2 * kPitch + kCellSize);
}

int PatternCellGrid::cellAt(const QPoint& at) {
  // Neighbouring cells share their border line; the later one is on top, as drawn.
  const auto index = [](int v) {
    if (v < 0 || v >= 2 * kPitch + kCellSize) return -1;
    return std::min(2, v / kPitch);
  };
  const int col = index(at.x());
  const int row = index(at.y());
  return col < 0 || row < 0 ? -1 : 3 * row + col;
}

QPoint PatternCellGrid::cellCentre(int cell) const {
  return {cell % 3 * kPitch + kCellSize / 2, cell / 3 * kPitch + kCellSize / 2};
}

void PatternCellGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  for (int k = 0; k < kPatternCells; ++k) {
    p.setBrush(toQColor(editor_.cellColor(box_, k)));
    p.drawRect(k % 3 * kPitch, k / 3 * kPitch, kCellSize - 1, kCellSize - 1);
  }
}

void PatternCellGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int cell = cellAt(event->position().toPoint());
  if (cell < 0) return;
  editor_.PatCellMouseDown(box_, cell);
  update();
}

// ---- the page ----

PatternEditorView::PatternEditorView(MainControl& control, Ui& ui, QWidget* parent)
    : QWidget(parent), control_(control), editor_(control.patterns), ui_(ui) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(4);
  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  const QCursor bucket = bucketCursor();
  const QCursor pipette = pipetteCursor();

  for (int box = 0; box < kPatternBoxes; ++box) {
    auto* group = new QGroupBox(QStringLiteral("Pattern %1").arg(box + 1), this);
    group->setObjectName(QStringLiteral("PatBox%1").arg(box + 1));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(4);
    cells_[box] = new PatternCellGrid(editor_, box, group);
    cells_[box]->setCursor(bucket);
    row->addWidget(cells_[box], 0, Qt::AlignTop);
    auto* checks = new QGridLayout;
    checks->setHorizontalSpacing(2);
    checks->setVerticalSpacing(0);
    for (int face = 0; face < 6; ++face) {
      auto* check = new QCheckBox(QString::fromUtf8(faceName[face].data(), 1), group);
      check->setObjectName(QStringLiteral("CheckBox%1%2").arg(faceName[face][0]).arg(box + 1));
      check->setChecked(true);
      faceBoxes_[face][box] = check;
      checks->addWidget(check, face / 2, face % 2);
      connect(check, &QCheckBox::clicked, this, [this, face, box](bool on) {
        run([this, face, box, on] { editor_.CheckBoxOnClick(face, box, on); });
      });
    }
    auto* all = new QCheckBox(QStringLiteral("All"), group);
    all->setObjectName(QStringLiteral("CheckBoxA%1").arg(box + 1));
    all->setTristate(true);
    all->setCheckState(Qt::Checked);
    allBoxes_[box] = all;
    checks->addWidget(all, 3, 0, 1, 2);
    connect(all, &QCheckBox::clicked, this, [this, box, all] {
      const CheckState state = fromQt(all->checkState());
      run([this, box, state] { editor_.CheckBoxAOnClick(box, state); });
    });
    row->addLayout(checks);
    grid->addWidget(group, box / 2, box % 2);
  }

  auto* types = new QGroupBox(QStringLiteral("Pattern Type"), this);
  auto* typesLayout = new QGridLayout(types);
  typesLayout->setContentsMargins(4, 2, 4, 4);
  typesLayout->setSpacing(4);
  for (int type = 1; type <= kPatternTypes; ++type) {
    auto* shape = new PatternShape(kShapeSize, types);
    shape->setObjectName(QStringLiteral("PatShape%1").arg(type));
    shape->setColor(PatternEditor::typeColor(type));
    shape->setCursor(pipette);
    shapes_[type - 1] = shape;
    typesLayout->addWidget(shape, (type - 1) / 3, (type - 1) % 3);
    connect(shape, &PatternShape::pressed, this,
            [this, type] { run([this, type] { editor_.PatShapeMouseDown(type); }); });
  }
  typesLayout->addWidget(new QLabel(QStringLiteral("Selected Type"), types), 0, 3, 1, 1,
                         Qt::AlignCenter);
  current_ = new PatternShape(kCurrentShapeSize, types);
  current_->setObjectName(QStringLiteral("CurShape"));
  typesLayout->addWidget(current_, 1, 3, 1, 1, Qt::AlignCenter);
  grid->addWidget(types, 2, 1);
  layout->addLayout(grid);

  auto* options = new QHBoxLayout;
  continuous_ = new QCheckBox(QStringLiteral("Continuous"), this);
  connect(continuous_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.continuous = on; }); });
  findGenerators_ = new QCheckBox(QStringLiteral("Find Generators"), this);
  connect(findGenerators_, &QCheckBox::clicked, this,
          [this](bool on) { run([this, on] { editor_.findGenerators = on; }); });
  options->addWidget(continuous_);
  options->addWidget(findGenerators_);
  options->addStretch(1);
  layout->addLayout(options);

  auto* buttons = new QHBoxLayout;
  clear_ = new QPushButton(QStringLiteral("Clear Patterns"), this);
  connect(clear_, &QPushButton::clicked, this,
          [this] { run([this] { editor_.PatClearClick(); }); });
  run_ = new QPushButton(QString::fromUtf8(kStartSearch), this);
  // Wide enough for either caption.
  run_->setMinimumWidth(
      std::max(run_->sizeHint().width(), run_->fontMetrics().horizontalAdvance(kStopSearch) + 24));
  connect(run_, &QPushButton::clicked, this,
          [this] { run([this] { editor_.RunPatButtonClick(); }); });
  buttons->addWidget(clear_);
  buttons->addWidget(run_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addStretch(1);

  editor_.changed = [this] {
    updateControls();
    emit listChanged();
  };
  editor_.cubeAdded = [this] { emit listChanged(); };
  editor_.searchFailed = [this](const std::string& text) {
    ui_.messageBox(text, "Error", MsgIcon::Error, MsgButtons::Ok);
  };
  updateControls();
}

void PatternEditorView::run(const std::function<void()>& command) {
  runShowingErrors(ui_, command);
  updateControls();
}

void PatternEditorView::updateControls() {
  const bool idle = editor_.patternControlsEnabled();
  for (int box = 0; box < kPatternBoxes; ++box) {
    for (int face = 0; face < 6; ++face) {
      QCheckBox* check = faceBoxes_[face][box];
      setCheckedQuietly(check, editor_.faceChecked(face, box) ? Qt::Checked : Qt::Unchecked);
      check->setEnabled(idle);
    }
    setCheckedQuietly(allBoxes_[box], toQt(editor_.allState(box)));
    allBoxes_[box]->setEnabled(idle);
    cells_[box]->update();
  }
  continuous_->setEnabled(idle);
  setCheckedQuietly(continuous_, editor_.continuous ? Qt::Checked : Qt::Unchecked);
  setCheckedQuietly(findGenerators_, editor_.findGenerators ? Qt::Checked : Qt::Unchecked);
  clear_->setEnabled(idle);
  run_->setText(QString::fromStdString(editor_.runButtonCaption()));
  // Starting waits for the tables (the generators need them); stopping is always possible.
  run_->setEnabled(editor_.running() || control_.startUp.commands.patternStartSearch);
  current_->setColor(PatternEditor::typeColor(editor_.selectedType()));
}

}  // namespace qd
