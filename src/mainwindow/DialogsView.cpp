/*
 * Builds the small dialogs for search options, starting searches, autorun threads, statistics and
 * program information. The option dialogs fill their widgets from a form object once, in the
 * constructor, and pass each choice to that form as soon as it is made. They hold the forms by
 * reference, so a form must outlive its dialog. Closing with OK therefore only hides the window,
 * except in the start dialog, where OK also tells the form to begin.
 */
#include "mainwindow/DialogsView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "control/OptBatch.h"
#include "control/RunSetup.h"
#include "control/TwoPhaseOptions.h"
#include "platform/Ui.h"

namespace qd {

namespace {

// Has nothing to apply, because the clicks have already reached the form. The dialog is hidden and
// not deleted, so it can be shown again; as the default button it also answers the Enter key.
QPushButton* okButton(QDialog* dialog, QLayout* layout) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::hide);
  layout->addWidget(ok);
  return ok;
}

}  // namespace

TwoPhaseOptionsView::TwoPhaseOptionsView(TwoPhaseOptionForm& form, Ui& ui, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Two-Phase-Algorithm"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Stop automatic search at"), this);
  auto* groupLayout = new QVBoxLayout(group);
  // Not exclusive: a stored stopAt outside 18..25 checks no button at all.
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(false);
  const std::optional<int> checked = form.checkedStopAtButton();
  for (int tag = TwoPhaseOptionForm::kFirstStopAtButton;
       tag <= TwoPhaseOptionForm::kLastStopAtButton; ++tag) {
    auto* b = new QRadioButton(QStringLiteral("%1 moves").arg(tag), group);
    b->setAutoExclusive(false);
    // An empty optional is unequal to every tag, so then no button is checked.
    b->setChecked(checked == tag);
    buttons->addButton(b, tag);
    groupLayout->addWidget(b);
  }
  // In a group that is not exclusive, a second click on a checked button would clear it. The loop
  // therefore checks the clicked button and clears the others: a click on 20 while 22 is checked
  // leaves just 20. setChecked does not emit idClicked, so the loop does not start the handler
  // again.
  connect(buttons, &QButtonGroup::idClicked, this, [&form, &ui, buttons](int tag) {
    runShowingErrors(ui, [&] { form.StopAtButtonClick(tag); });
    for (QAbstractButton* b : buttons->buttons()) b->setChecked(buttons->id(b) == tag);
  });
  layout->addWidget(group);
  auto* triple = new QCheckBox(QStringLiteral("Use Triple Search"), this);
  triple->setChecked(form.tripleSearchChecked());
  connect(triple, &QCheckBox::clicked, this,
          [&form, &ui](bool on) { runShowingErrors(ui, [&] { form.CheckBox1Click(on); }); });
  layout->addWidget(triple);
  okButton(this, layout);
}

// Choices go into the form when they are clicked, not at OK, so Cancel has to be reported to the
// form as well.
StartSearchView::StartSearchView(StartManSetupForm& form, std::function<void()> onStarted,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Start Search for Selected Cubes"));
  auto* layout = new QVBoxLayout(this);
  auto* type = new QGroupBox(QStringLiteral("Search Type"), this);
  auto* typeLayout = new QVBoxLayout(type);
  auto* twoPhase = new QRadioButton(QStringLiteral("Two-Phase-Algorithm - Main Window"), type);
  auto* optimal = new QRadioButton(QStringLiteral("Optimal Solver - Main WIndows"), type);
  // The initial state is set before the connection below, so building the dialog writes nothing to
  // the form.
  optimal->setChecked(form.optimalChecked);
  twoPhase->setChecked(!form.optimalChecked);
  typeLayout->addWidget(twoPhase);
  typeLayout->addWidget(optimal);
  // The two buttons share a parent and exclude each other, so watching one is enough: choosing the
  // two-phase button switches this one off and stores false.
  connect(optimal, &QRadioButton::toggled, this, [&form](bool on) { form.optimalChecked = on; });
  layout->addWidget(type);

  auto* length = new QGroupBox(QStringLiteral("Start if current Length exceeds"), this);
  auto* lengthLayout = new QHBoxLayout(length);
  // These buttons have their own group box as parent, so they exclude each other without touching
  // the search type. A stored length that matches no tag leaves them all unchecked.
  for (int tag : StartManSetupForm::kLengthButtons) {
    auto* b = new QRadioButton(QString::number(tag), length);
    b->setChecked(form.lengthTag == tag);
    connect(b, &QRadioButton::clicked, this, [&form, tag] { form.setLengthButton(tag); });
    lengthLayout->addWidget(b);
  }
  layout->addWidget(length);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The form reports refusals and failures itself.
  connect(box, &QDialogButtonBox::accepted, this, [this, &form, onStarted] {
    // The dialog goes away first, so that it does not stand in front of messages the form shows.
    // onStarted is optional and is called after OKClick even when the form refused to start.
    hide();
    form.OKClick();
    if (onStarted) onStarted();
  });
  connect(box, &QDialogButtonBox::rejected, this, [this, &form] {
    form.CancelClick();
    hide();
  });
  layout->addWidget(box);
}

// Works like the stop buttons of the two-phase dialog: a stored number without a button checks
// none, and the handler itself keeps a single button checked after a click.
AutorunThreadsView::AutorunThreadsView(OptimalBatchForm& form, Ui& ui, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Define Maximum Autorun Thread Number"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Maximum Number of Threads"), this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(false);
  const std::optional<int> checked = form.checkedButton();
  for (int tag : OptimalBatchForm::kThreadButtons) {
    auto* b = new QRadioButton(QString::number(tag), group);
    b->setAutoExclusive(false);
    b->setChecked(checked == tag);
    buttons->addButton(b, tag);
    groupLayout->addWidget(b);
  }
  connect(buttons, &QButtonGroup::idClicked, this, [&form, &ui, buttons](int tag) {
    runShowingErrors(ui, [&] { form.RadioButtonClick(tag); });
    for (QAbstractButton* b : buttons->buttons()) b->setChecked(buttons->id(b) == tag);
  });
  layout->addWidget(group);
  okButton(this, layout);
}

// Lines are not wrapped and the font has a fixed width, so columns made with spaces stay aligned;
// long lines scroll sideways.
StatisticsView::StatisticsView(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Statistics"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFont(QFont(QStringLiteral("Monospace")));
  layout->addWidget(memo_);
  resize(420, 480);
}

// Replaces the former text. Each string becomes a paragraph of its own, and an empty vector leaves
// the memo empty.
void StatisticsView::setLines(const std::vector<std::string>& lines) {
  memo_->clear();
  for (const std::string& line : lines) memo_->appendPlainText(QString::fromStdString(line));
}

QString StatisticsView::text() const { return memo_->toPlainText(); }

AboutView::AboutView(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);
  // The version macro must be a string literal, because the compiler joins it to the text beside
  // it.
  auto* title = new QLabel(QStringLiteral("Quadrelle " QUADRELLE_VERSION), this);
  title->setAlignment(Qt::AlignCenter);
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  title->setFont(big);
  layout->addWidget(title);
  auto* text = new QLabel(
      QStringLiteral("A workbench for the 3x3x3 cube: near-optimal and optimal solving,\n"
                     "maneuver lists, batch runs and printing."),
      this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  auto* mail = new QLabel(
      QStringLiteral("<a href=\"mailto:quadrelle@example.org?subject=Quadrelle " QUADRELLE_VERSION
                     "\">quadrelle@example.org</a>"),
      this);
  mail->setAlignment(Qt::AlignCenter);
  // Makes the link work with mouse and keyboard. QLabel does not open links itself by default but
  // emits linkActivated, which is handled below.
  mail->setTextInteractionFlags(Qt::TextBrowserInteraction);
  connect(mail, &QLabel::linkActivated, this,
          [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  layout->addWidget(mail);
  okButton(this, layout);
}

}  // namespace qd
