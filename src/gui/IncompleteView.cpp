/*
 * Puts the state of IncompleteWindow on the screen and writes the user's choices back into it.
 * Buttons call its click methods and the boxes set its flags directly, while its changed callback
 * leads to refresh, which updates text, buttons and boxes and shows or hides the dialog. The
 * dialog therefore opens when the window object says so, and closing it by hand is reported
 * through FormClose.
 */
#include "gui/IncompleteView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "cube/CubeDefs.h"
#include "cube/ManeuverText.h"
#include "gui/DialogFit.h"
#include "gui/MemoLines.h"
#include "incomplete/IncompleteWindow.h"
#include "platform/Ui.h"

namespace qd {

IncompleteView::IncompleteView(IncompleteWindow& window, Ui& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      window_(window) {
  setObjectName(QStringLiteral("TIncomplete"));
  setWindowTitle(QString::fromUtf8(IncompleteWindow::kCaption));
  auto* layout = new QHBoxLayout(this);

  manInfo_ = new QPlainTextEdit(this);
  manInfo_->setObjectName(QStringLiteral("ManInfo"));
  manInfo_->setReadOnly(true);
  manInfo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  manInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  manInfo_->setMinimumSize(460, 380);
  QFont mono = manInfo_->font();
  mono.setFamily(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  manInfo_->setFont(mono);
  layout->addWidget(manInfo_, 1);

  auto* side = new QVBoxLayout;
  layout->addLayout(side);
  stop_ = new QPushButton(QStringLiteral("Stop Search"), this);
  stop_->setObjectName(QStringLiteral("BStop"));
  clear_ = new QPushButton(QStringLiteral("Clear Window"), this);
  clear_->setObjectName(QStringLiteral("BClear"));
  add_ = new QPushButton(QStringLiteral("Add Solutions to Main Window"), this);
  add_->setObjectName(QStringLiteral("BAdd"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  for (QPushButton* b : {stop_, clear_, add_}) {
    b->setAutoDefault(false);
    side->addWidget(b);
  }
  connect(stop_, &QPushButton::clicked, this, [this] { window_.BStopClick(); });
  connect(clear_, &QPushButton::clicked, this, [this] { window_.BClearClick(); });
  connect(add_, &QPushButton::clicked, this, [this, &ui] {
    // Qt does not support exceptions that leave a slot, so a failure to add ends here in a
    // message.
    try {
      if (window_.BAddClick() > 0 && onAdded) onAdded();
    } catch (const std::exception& e) {
      ui.messageBox(std::string("The solutions could not be added: ") + e.what(), "Error",
                    MsgIcon::Error, MsgButtons::Ok);
    }
  });

  auto* faces = new QGroupBox(QStringLiteral("Faces to Exclude"), this);
  auto* facesLayout = new QGridLayout(faces);
  // U and R get no box, so this view leaves their faceFilter entries alone.
  const struct {
    int face;
    const char* name;
  } filters[] = {{F, "FFilter"}, {D, "DFilter"}, {L, "LFilter"}, {B, "BFilter"}};
  int column = 0;
  for (const auto& f : filters) {
    auto* box = new QCheckBox(QString(QChar(faceLetter(f.face))), faces);
    box->setObjectName(QString::fromUtf8(f.name));
    facesLayout->addWidget(box, 0, column++);
    // The lambda outlives the loop and the array it runs over, so it takes the face number by
    // value.
    const int face = f.face;
    connect(box, &QCheckBox::toggled, this,
            [this, face](bool on) { window_.faceFilter[face] = on; });
  }
  auto* iniRot = new QCheckBox(QStringLiteral("Allow Initial Cube Rotation"), faces);
  iniRot->setObjectName(QStringLiteral("IniRot"));
  facesLayout->addWidget(iniRot, 1, 0, 1, 4);
  connect(iniRot, &QCheckBox::toggled, this, [this](bool on) { window_.IniRot = on; });
  side->addWidget(faces);

  auto* twists = new QGroupBox(QStringLiteral("Center Twists to Ignore"), this);
  auto* twistsLayout = new QGridLayout(twists);
  const int order[6] = {U, D, R, L, F, B};  // as the boxes are captioned
  // Two boxes to a row: i = 3 is L and goes to row 1, column 1, beside R. twist_ is indexed by
  // face number, not by this order.
  for (int i = 0; i < 6; ++i) {
    const int face = order[i];
    auto* box = new QCheckBox(QString(QChar(faceLetter(face))), twists);
    box->setObjectName(QStringLiteral("%1Twist").arg(QChar(faceLetter(face))));
    twistsLayout->addWidget(box, i / 2, i % 2);
    twist_[face] = box;
    connect(box, &QCheckBox::toggled, this,
            [this, face](bool on) { window_.twistIgnore[face] = on; });
  }
  side->addWidget(twists);
  side->addStretch(1);

  // Set once the widgets exist, because refresh touches them; the direct call then picks up the
  // state from before the view was made.
  window_.changed = [this] { refresh(); };
  refresh();
  fitTitle(this);
}

// The window object is held by reference and can outlive the dialog, so the callback that captured
// this is taken back.
IncompleteView::~IncompleteView() { window_.changed = nullptr; }

void IncompleteView::refresh() {
  showNewLines(manInfo_, window_.ManInfo, shownLines_);
  stop_->setEnabled(window_.stopEnabled);
  clear_->setEnabled(window_.clearEnabled);
  for (QCheckBox* box : twist_)
    if (box) box->setEnabled(window_.twistBoxesEnabled);
  // Acts on a change of visible, not on its value. Otherwise each refresh of an open dialog would
  // resize it and move it back to the centre of the screen.
  if (window_.visible && !wasVisible_) {
    wasVisible_ = true;
    adjustSize();
    // In an area 1000 pixels wide a dialog of 600 has centres 499 and 299, so its left edge goes
    // to 200.
    if (const QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
  } else if (!window_.visible && wasVisible_) {
    wasVisible_ = false;
    hide();
  }
}

void IncompleteView::closeEvent(QCloseEvent* event) {
  // Cleared first, so that a refresh caused by FormClose finds nothing to hide and the next
  // opening counts as new.
  wasVisible_ = false;
  window_.FormClose();
  QDialog::closeEvent(event);
}

}  // namespace qd
