#include "gui/CosetExplorerView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "control/CosetExplorer.h"
#include "gui/DialogFit.h"
#include "gui/MemoLines.h"

namespace qd {

CosetExplorerView::CosetExplorerView(CosetExplorer& explorer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      explorer_(explorer),
      ui_(this) {
  setObjectName(QStringLiteral("TCoset"));
  setWindowTitle(QStringLiteral("Coset Explorer"));
  auto* layout = new QVBoxLayout(this);

  info_ = new QPlainTextEdit(this);
  info_->setObjectName(QStringLiteral("Info"));
  info_->setReadOnly(true);
  info_->setLineWrapMode(QPlainTextEdit::NoWrap);
  info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono = info_->font();
  mono.setFamily(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  info_->setFont(mono);
  // Wide enough for the start line with its date and the per-length columns.
  const QFontMetrics fm(mono);
  info_->setMinimumSize(
      fm.horizontalAdvance(QStringLiteral("Search started for Coset 9999999999  "
                                          "2026-12-31 23:59:59 (16 symmetries)")) +
          40,
      fm.lineSpacing() * 26);
  layout->addWidget(info_, 1);

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  start_ = new QPushButton(QStringLiteral("Continue Search"), this);
  start_->setObjectName(QStringLiteral("ButtonStart"));
  stop_ = new QPushButton(QStringLiteral("Interrupt Search"), this);
  stop_->setObjectName(QStringLiteral("ButtonStop"));
  add_ = new QPushButton(QStringLiteral("Add unsolved Cubes to Main Window"), this);
  add_->setObjectName(QStringLiteral("ButtonAddCubes"));
  exit_ = new QPushButton(QStringLiteral("Exit Search"), this);
  exit_->setObjectName(QStringLiteral("ButtonExit"));
  for (QPushButton* b : {start_, stop_, add_, exit_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  connect(start_, &QPushButton::clicked, this, [this] { explorer_.ButtonStartClick(); });
  connect(stop_, &QPushButton::clicked, this, [this] { explorer_.ButtonStopClick(); });
  connect(add_, &QPushButton::clicked, this, [this] { explorer_.ButtonAddCubesClick(); });
  connect(exit_, &QPushButton::clicked, this, [this] { explorer_.ButtonExitClick(); });

  explorer_.changed = [this] { refresh(); };
  explorer_.windowUi = &ui_;
  refresh();
  fitTitle(this);
}

CosetExplorerView::~CosetExplorerView() {
  explorer_.changed = nullptr;
  explorer_.windowUi = nullptr;
}

void CosetExplorerView::refresh() {
  showNewLines(info_, explorer_.info(), shownLines_);
  const CosetExplorer::Buttons& b = explorer_.buttons();
  start_->setEnabled(b.start);
  stop_->setEnabled(b.stop);
  add_->setEnabled(b.addCubes);
  exit_->setEnabled(b.exit);
  if (explorer_.open() && !isVisible()) {
    adjustSize();
    if (const QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
  } else if (!explorer_.open() && isVisible()) {
    hide();
  }
  if (onChanged) onChanged();
}

void CosetExplorerView::closeEvent(QCloseEvent* event) {
  event->ignore();
  explorer_.ButtonExitClick();
}

void CosetExplorerView::reject() { explorer_.ButtonExitClick(); }

}  // namespace qd
