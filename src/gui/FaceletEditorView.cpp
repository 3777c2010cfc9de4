/*
 * Puts the facelet editor on a page of widgets that forward clicks to the editor and redraw
 * themselves from its state. Buttons made by addButton go through run, which shows errors and then
 * has updateControls read the state again; the picture, the move buttons and the twist dialog call
 * the editor directly. In the other direction the editor reaches the page through the callbacks
 * set in the page's constructor. These capture the page, so it must be alive whenever the editor
 * calls them.
 */
#include "gui/FaceletEditorView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "control/MainControl.h"
#include "cube/FaceCube.h"
#include "gui/DialogFit.h"
#include "gui/EditorCursors.h"
#include "gui/QtCanvas.h"
#include "platform/Ui.h"

namespace qd {

// ---- paint box ----

FacePaintBox::FacePaintBox(FaceletEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), bucket_(bucketCursor()), pipette_(pipetteCursor()) {
  // The size is fixed because mouse positions go to the editor unscaled, in the same pixel
  // coordinates it paints in.
  setFixedSize(FaceletEditor::kPaintWidth, FaceletEditor::kPaintHeight);
  // Without tracking, Qt sends move events only while a button is held, and the cursor would not
  // change on mere hovering.
  setMouseTracking(true);
  setCursor(bucket_);
  auto* label = new QLabel(QStringLiteral("Selected Color"), this);
  label->move(FaceletEditor::kColorBoxLeft, FaceletEditor::kColorBoxTop - 18);
}

void FacePaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // The canvas only borrows the painter, which is declared first and so outlives it; both last for
  // this one paint event.
  QtCanvas canvas(&painter);
  editor_.FacePaintPaint(canvas);
}

void FacePaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool right = event->button() == Qt::RightButton;
  // Other buttons have to stop here, because the call below would pass anything that is not the
  // right button as a left click.
  if (!right && event->button() != Qt::LeftButton) return;
  editor_.FacePaintMouseDown(at.x(), at.y(), right ? EditorButton::Right : EditorButton::Left,
                             event->modifiers() & Qt::ShiftModifier,
                             event->modifiers() & Qt::ControlModifier);
}

void FacePaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const bool centre = FaceletEditor::cursorAt(at.x(), at.y()) == EditorCursor::Pipette;
  // overCentre_ remembers which cursor is set, so setCursor runs only when the mouse crosses
  // between the two kinds of area.
  if (centre != overCentre_) {
    overCentre_ = centre;
    setCursor(centre ? pipette_ : bucket_);
  }
}

// ---- move buttons ----

MoveButton::MoveButton(FaceletEditor& editor, int face, QWidget* parent)
    : QPushButton(parent), editor_(editor), face_(face) {
  setFixedWidth(26);
  showState();
  connect(this, &QPushButton::clicked, this, [this] { editor_.MoveButtonClick(face_); });
}

// setDown makes the button look pressed for as long as the editor holds it, whatever the mouse
// does. Qt resets that look in its own release handling, so this must be called again after a
// change.
void MoveButton::showState() {
  setText(QString::fromStdString(editor_.moveButtonCaption(face_)));
  setDown(editor_.moveButtonHeld(face_));
}

void MoveButton::mousePressEvent(QMouseEvent* event) {
  // The right button bypasses QPushButton and follows its own sequence: RightDown at the press,
  // then RightUp and possibly a click at the release. Everything else takes the normal path to
  // clicked.
  if (event->button() != Qt::RightButton) {
    QPushButton::mousePressEvent(event);
    return;
  }
  editor_.MoveButtonRightDown(face_);
  showState();
}

void MoveButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QPushButton::mouseReleaseEvent(event);
    return;
  }
  // Read before RightUp, which may end the hold; afterwards it could no longer be told whether a
  // click has to follow.
  const bool held = editor_.moveButtonHeld(face_);
  editor_.MoveButtonRightUp(face_);
  // Qt sends no click for the right button; the editor expects the one that follows the
  // release, and ignores it.
  if (held) editor_.MoveButtonClick(face_);
  showState();
}

// ---- "Edit Center Twists" ----

CenterTwistsView::CenterTwistsView(FaceletEditor& editor, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      editor_(editor) {
  // The window flags ask for a title but no close button. Ok goes to the editor, whose
  // centerDialogVisible decides in showState whether the window is up.
  setWindowTitle(QStringLiteral("Edit Center Twists"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int face = 0; face < 6; ++face) {
    auto* group = new QGroupBox(QStringLiteral("%1-mismatch").arg(faceLetter(face)), this);
    auto* row = new QHBoxLayout(group);
    for (int t = 0; t < 4; ++t) {
      auto* radio = new QRadioButton(QString::number(t), group);
      radios_[face][t] = radio;
      row->addWidget(radio);
      // A change toggles two buttons, the one losing its check and the one gaining it; only the
      // second is reported. The four buttons exclude each other because they share the face's
      // group box.
      connect(radio, &QRadioButton::toggled, this, [this, face, t](bool on) {
        if (on) editor_.CenterTwistClick(face, t);
      });
    }
    // Two faces to a row: face 0 lands at row 0, column 0 and face 5 at row 2, column 1.
    grid->addWidget(group, face / 2, face % 2);
  }
  layout->addLayout(grid);
  layout->addWidget(
      new QLabel(QStringLiteral("Mismatch counts clockwise in 90 degree steps "), this));
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  connect(ok_, &QPushButton::clicked, this, [this] { editor_.CenterTwistsOk(); });
  layout->addWidget(ok_, 0, Qt::AlignRight);
  fitTitle(this);
}

void CenterTwistsView::showState() {
  for (int face = 0; face < 6; ++face) {
    // The remainder keeps the index within the four buttons: a twist of 5 selects button 1.
    QRadioButton* r = radios_[face][editor_.cube.centerTwists[face] % 4];
    if (!r->isChecked()) {
      // Without the blocker, showing the editor's value would call CenterTwistClick as if the user
      // had chosen it. The button that loses its check still signals, but its handler ignores
      // "off".
      const QSignalBlocker block(r);
      r->setChecked(true);
    }
  }
  ok_->setEnabled(editor_.centerOkEnabled());
  // Acts only when the window differs from the editor's flag. This runs at every repaint, and an
  // unconditional raise() would keep pulling the dialog to the front.
  if (editor_.centerDialogVisible && !isVisible()) {
    show();
    raise();
  } else if (!editor_.centerDialogVisible && isVisible()) {
    hide();
  }
}

// ---- the page ----

FaceletEditorView::FaceletEditorView(MainControl& control, Ui& ui, QWidget* parent)
    : QWidget(parent), control_(control), editor_(control.editor), ui_(ui) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(2);
  paintBox_ = new FacePaintBox(editor_, this);
  layout->addWidget(paintBox_);

  // Gives the box a layout at once, because addButton puts its buttons into the parent's layout.
  const auto group = [this](const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 4);
    row->setSpacing(2);
    return box;
  };

  auto* rowA = new QHBoxLayout;
  QGroupBox* moves = group(QStringLiteral("Apply Move"));
  for (int face = 0; face < 6; ++face) {
    moveButtons_[face] = new MoveButton(editor_, face, moves);
    moves->layout()->addWidget(moveButtons_[face]);
  }
  QGroupBox* reset = group(QStringLiteral("Reset To"));
  addButton(reset, QStringLiteral("Empty"), [this] { editor_.EmptyClick(); });
  addButton(reset, QStringLiteral("Clean"), [this] { editor_.CleanClick(); });
  addButton(reset, QStringLiteral("Random"), [this] { editor_.RandomClick(); });
  rowA->addWidget(moves);
  rowA->addWidget(reset);
  layout->addLayout(rowA);

  auto* rowB = new QHBoxLayout;
  QGroupBox* use = group(QStringLiteral("Use Current Pattern"));
  // The flag passed here must match the one updateControls uses for addButtonEnabled on the same
  // button. If the add throws, listChanged is not sent.
  addSolve_ = addButton(use, QStringLiteral("Add and Solve"), [this] {
    control_.AddFromEditor(true);
    emit listChanged();
  });
  addGenerate_ = addButton(use, QStringLiteral("Add and Generate"), [this] {
    control_.AddFromEditor(false);
    emit listChanged();
  });
  rowB->addWidget(use);
  auto* customize = addButton(this, QStringLiteral("Customize Selected Color"), [this] {
    const QColor initial = toQColor(colorScheme[editor_.selectedColor]);
    const std::optional<QColor> chosen = chooseColor(initial);
    if (!chosen || !chosen->isValid()) return;
    editor_.CustomizeSelectedColor(fromQColor(*chosen));
  });
  // The line break replaces the caption given above; button() still finds it by the one-line
  // caption because it also compares the simplified text.
  customize->setText(QStringLiteral("Customize\nSelected Color"));
  rowB->addWidget(customize);
  layout->addLayout(rowB);

  QGroupBox* enter = group(QStringLiteral("Enter Maneuver"));
  maneuverEdit_ = new QLineEdit(enter);
  enter->layout()->addWidget(maneuverEdit_);
  const auto apply = [this] { editor_.ApplyManeuverClick(maneuverEdit_->text().toStdString()); };
  addButton(enter, QStringLiteral("Apply"), apply);
  // Enter takes the same path through run as the "Apply" button; the text is read when the command
  // runs, not here.
  connect(maneuverEdit_, &QLineEdit::returnPressed, this, [this, apply] { run(apply); });
  layout->addWidget(enter);

  // Below the "Selected Color" square the picture leaves room for the check box, so that the
  // page keeps space for the start-up progress in the smallest window.
  autoFix_ = new QCheckBox(QStringLiteral("AutoFix Colors"), paintBox_);
  autoFix_->move(FaceletEditor::kColorBoxLeft - 20, FaceletEditor::kColorBoxBottom + 8);
  autoFix_->setChecked(editor_.autoFix);
  connect(autoFix_, &QCheckBox::toggled, this,
          [this](bool on) { run([this, on] { editor_.AutoFixClick(on); }); });

  centerView_ = new CenterTwistsView(editor_, this);

  // The click handler calls this member at click time, so another picker can be put in its place.
  // An empty result means cancelled and leaves the colour alone.
  chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, this, QStringLiteral("Color"));
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  // Painting can change the corner permutation, and with it the twist dialog's Ok.
  editor_.repaint = [this] {
    paintBox_->update();
    centerView_->showState();
  };
  editor_.repaintList = [this] { emit listChanged(); };
  // A full update rather than just the dialog's: the enabled states of the move and add buttons
  // are read again too.
  editor_.centerDialogChanged = [this] { updateControls(); };
  // Has to come last, since it uses the move buttons, both add buttons, the check box and the
  // twist dialog created above.
  updateControls();
}

QPushButton* FaceletEditorView::addButton(QWidget* parent, const QString& caption,
                                          const std::function<void()>& handler) {
  auto* b = new QPushButton(caption, parent);
  // Any parent other than the page must already have a layout. A button placed directly on the
  // page is left for the caller to lay out.
  if (parent != this) parent->layout()->addWidget(b);
  connect(b, &QPushButton::clicked, this, [this, handler] { run(handler); });
  buttons_.push_back(b);
  return b;
}

// Searches only the buttons made by addButton, not the move buttons; the first match wins and an
// unknown caption gives null.
QPushButton* FaceletEditorView::button(const QString& caption) const {
  for (QPushButton* b : buttons_)
    if (b->text() == caption || b->text().simplified() == caption) return b;
  return nullptr;
}

void FaceletEditorView::run(const std::function<void()>& command) {
  runShowingErrors(ui_, command);
  updateControls();
}

// Only reads the editor's state into the widgets, so it can be called at any time and repeatedly.
void FaceletEditorView::updateControls() {
  for (MoveButton* b : moveButtons_) {
    b->setEnabled(editor_.moveButtonsEnabled());
    b->showState();
  }
  addSolve_->setEnabled(control_.addButtonEnabled(true));
  addGenerate_->setEnabled(control_.addButtonEnabled(false));
  {
    // Without the blocker a changed check would run AutoFixClick through run, which would come
    // straight back into this method.
    const QSignalBlocker block(autoFix_);
    autoFix_->setChecked(editor_.autoFix);
  }
  centerView_->showState();
  paintBox_->update();
}

}  // namespace qd
