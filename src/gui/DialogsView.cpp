/*
 * Builds the small dialogs in code and wires their controls to the form objects passed in. The
 * lambdas hold those forms and the Ui by reference, so both must outlive the dialogs. The two
 * settings dialogs put into reload_ a function that copies the form's state to the controls; it
 * runs in the constructor and at each show, and OK hands back just the values that differ from the
 * form's. The search dialog writes each choice into its form at once, while the statistics and
 * about windows only display text.
 */
#include "gui/DialogsView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>

#include "control/OptBatch.h"
#include "control/RunSetup.h"
#include "control/TwoPhaseOptions.h"
#include "gui/DialogFit.h"
#include "platform/Ui.h"
#include "settings/Options.h"

namespace qd {

namespace {

// Closes by hide() rather than accept(), so the dialog object stays for the next show and QDialog
// sends no finished() signal. As the default button it also answers Enter.
QPushButton* okButton(QDialog* dialog, QLayout* layout) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::hide);
  layout->addWidget(ok);
  return ok;
}

// "OK" and "Cancel" of a settings dialog: OK hands the choices over, Cancel drops them.
void okCancelButtons(QDialog* dialog, QLayout* layout, std::function<void()> apply) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // The lambda keeps its own copy of apply, because the parameter is gone by the time of the
  // click. apply reads the controls first and the dialog hides once it returns.
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog, apply] {
    apply();
    dialog->hide();
  });
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
  layout->addWidget(box);
}

// A non-exclusive group (a stored value may match no button) whose buttons act as one choice.
void checkOnly(QButtonGroup* buttons, std::optional<int> id) {
  // An empty id equals no button's id and so clears them all; with id 20 only the button numbered
  // 20 stays checked. Clearing works because the groups are not exclusive: Qt refuses to uncheck
  // the checked button of an exclusive one. setChecked does not raise idClicked, so the handlers
  // that call this are not entered again.
  for (QAbstractButton* b : buttons->buttons()) b->setChecked(id == buttons->id(b));
}

// Empty when no button is checked, which is the case as long as the stored value matches none and
// the user has clicked none.
std::optional<int> checkedId(const QButtonGroup* buttons) {
  for (QAbstractButton* b : buttons->buttons())
    if (b->isChecked()) return buttons->id(b);
  return std::nullopt;
}

}  // namespace

// A subclass that sets no reload_ is allowed: the test keeps an empty std::function from being
// called, which would throw. The controls are filled before the base class handles the event.
void SettingsDialog::showEvent(QShowEvent* event) {
  // Whatever was chosen and cancelled last time is gone: show the settings as they are.
  if (reload_) reload_();
  QDialog::showEvent(event);
}

TwoPhaseOptionsView::TwoPhaseOptionsView(TwoPhaseOptionForm& form, Ui& ui, QWidget* parent)
    : SettingsDialog(parent) {
  setWindowTitle(QStringLiteral("Two-Phase-Algorithm"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Stop automatic search at"), this);
  auto* groupLayout = new QVBoxLayout(group);
  // Not exclusive: a stored stopAt outside 18..25 checks no button at all.
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(false);
  // The tag serves as the caption's number, the button's id in the group and the value handed to
  // the form, so the three cannot drift apart.
  for (int tag = TwoPhaseOptionForm::kFirstStopAtButton;
       tag <= TwoPhaseOptionForm::kLastStopAtButton; ++tag) {
    auto* b = new QRadioButton(QStringLiteral("%1 moves").arg(tag), group);
    b->setAutoExclusive(false);
    buttons->addButton(b, tag);
    groupLayout->addWidget(b);
  }
  // Without exclusivity a click on the checked button would uncheck it. checkOnly checks it again,
  // so clicking can change the choice but not remove it.
  connect(buttons, &QButtonGroup::idClicked, this, [buttons](int tag) { checkOnly(buttons, tag); });
  layout->addWidget(group);
  auto* triple = new QCheckBox(QStringLiteral("Use Triple Search"), this);
  layout->addWidget(triple);
  // The third choice: while it is checked, triple search has no say.
  auto* fast = new QCheckBox(QStringLiteral("Fast (six orientations)"), this);
  layout->addWidget(fast);
  connect(fast, &QCheckBox::toggled, triple, [triple](bool on) { triple->setEnabled(!on); });
  reload_ = [&form, buttons, triple, fast] {
    checkOnly(buttons, form.checkedStopAtButton());
    triple->setChecked(form.tripleSearchChecked());
    fast->setChecked(form.fastSearchChecked());
    // toggled is silent when setChecked changes nothing, so the enabled state is set here directly
    // instead of relying on that signal.
    triple->setEnabled(!fast->isChecked());
  };
  reload_();
  // cube.ini is written only for what OK hands over, and only when it changed.
  okCancelButtons(this, layout, [&form, &ui, buttons, triple, fast] {
    // With a stored value of 30 and no click, tag is empty and the stored value stays as it is.
    // With 20 stored and 22 checked, the form gets 22.
    const std::optional<int> tag = checkedId(buttons);
    if (tag && tag != form.checkedStopAtButton())
      runShowingErrors(ui, [&] { form.StopAtButtonClick(*tag); });
    // A disabled check box keeps its check mark, so switching to the fast search leaves the triple
    // search setting as it was.
    if (triple->isChecked() != form.tripleSearchChecked())
      runShowingErrors(ui, [&] { form.CheckBox1Click(triple->isChecked()); });
    if (fast->isChecked() != form.fastSearchChecked())
      runShowingErrors(ui, [&] { form.FastSearchClick(fast->isChecked()); });
  });
  fitTitle(this);
}

// Unlike the settings dialogs this one has no reload_: the controls take the form's values once,
// here, and from then on each click goes straight into the form.
StartSearchView::StartSearchView(StartManSetupForm& form, std::function<void()> onStarted,
                                 QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Start Search for Selected Cubes"));
  auto* layout = new QVBoxLayout(this);
  auto* type = new QGroupBox(QStringLiteral("Search Type"), this);
  auto* typeLayout = new QVBoxLayout(type);
  auto* twoPhase = new QRadioButton(QStringLiteral("Two-Phase-Algorithm - Main Window"), type);
  auto* optimal = new QRadioButton(QStringLiteral("Optimal Solver - Main Window"), type);
  optimal->setChecked(form.optimalChecked);
  twoPhase->setChecked(!form.optimalChecked);
  typeLayout->addWidget(twoPhase);
  typeLayout->addWidget(optimal);
  // One connection covers both buttons: they exclude each other within their group box, so
  // choosing the two-phase search unchecks this one and delivers false. It is made after the
  // initial setChecked calls, which therefore do not write back to the form.
  connect(optimal, &QRadioButton::toggled, this, [&form](bool on) { form.optimalChecked = on; });
  layout->addWidget(type);

  auto* length = new QGroupBox(QStringLiteral("Start if current Length exceeds"), this);
  auto* lengthLayout = new QHBoxLayout(length);
  for (int tag : StartManSetupForm::kLengthButtons) {
    auto* b = new QRadioButton(QString::number(tag), length);
    b->setChecked(form.lengthTag == tag);
    // clicked comes only from the button the user picks, whereas toggled would also come from the
    // one losing its check. The tag is captured by value because the loop variable changes.
    connect(b, &QRadioButton::clicked, this, [&form, tag] { form.setLengthButton(tag); });
    lengthLayout->addWidget(b);
  }
  layout->addWidget(length);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The form reports refusals and failures itself.
  connect(box, &QDialogButtonBox::accepted, this, [this, &form, onStarted] {
    // The dialog is hidden before the form starts its work. onStarted is not told whether OKClick
    // refused, so it may refresh the display but must not take it that searches are running; an
    // empty onStarted is allowed.
    hide();
    form.OKClick();
    if (onStarted) onStarted();
  });
  connect(box, &QDialogButtonBox::rejected, this, [this, &form] {
    form.CancelClick();
    hide();
  });
  layout->addWidget(box);
  fitTitle(this);
}

// Two independent settings share this dialog: the thread limit chosen by button and the thread
// count per optimal search. OK compares and hands over each on its own.
AutorunThreadsView::AutorunThreadsView(OptimalBatchForm& form, Ui& ui, QWidget* parent)
    : SettingsDialog(parent) {
  setWindowTitle(QStringLiteral("Define Maximum Autorun Thread Number"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Maximum Number of Threads"), this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(this);
  buttons->setExclusive(false);
  for (int tag : OptimalBatchForm::kThreadButtons) {
    auto* b = new QRadioButton(QString::number(tag), group);
    b->setAutoExclusive(false);
    buttons->addButton(b, tag);
    groupLayout->addWidget(b);
  }
  connect(buttons, &QButtonGroup::idClicked, this, [buttons](int tag) { checkOnly(buttons, tag); });
  layout->addWidget(group);
  // How many threads share one optimal search; 0 lets the program choose.
  auto* optimalGroup = new QGroupBox(QStringLiteral("Threads per optimal search"), this);
  auto* optimalLayout = new QVBoxLayout(optimalGroup);
  auto* optimalThreads = new QSpinBox(optimalGroup);
  optimalThreads->setRange(0, kMaxOptimalThreads);
  // Qt shows the special text in place of the range's minimum, so 0 has to remain the lower bound
  // for "Automatic" to appear.
  optimalThreads->setSpecialValueText(QStringLiteral("Automatic"));
  optimalThreads->setToolTip(
      QStringLiteral("Automatic: every core for a single search, one each for the autorun and "
                     "the start for selected cubes"));
  optimalLayout->addWidget(optimalThreads);
  layout->addWidget(optimalGroup);
  reload_ = [&form, buttons, optimalThreads] {
    checkOnly(buttons, form.checkedButton());
    // setValue clamps to the range set above, so a stored number beyond the maximum shows as the
    // maximum, and OK then sees a difference and hands that over.
    optimalThreads->setValue(form.optimalThreads());
  };
  reload_();
  okCancelButtons(this, layout, [&form, &ui, buttons, optimalThreads] {
    const std::optional<int> tag = checkedId(buttons);
    if (tag && tag != form.checkedButton())
      runShowingErrors(ui, [&] { form.RadioButtonClick(*tag); });
    if (optimalThreads->value() != form.optimalThreads())
      runShowingErrors(ui, [&] { form.setOptimalThreads(optimalThreads->value()); });
  });
  fitTitle(this);
}

StatisticsView::StatisticsView(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Statistics"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  // Each line of the statistics stays on one row, so columns padded with spaces line up in the
  // fixed-width font; longer rows scroll sideways.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFont(QFont(QStringLiteral("Monospace")));
  layout->addWidget(memo_);
  resize(420, 480);
}

// Replaces the whole text. The widths are measured in the memo's own font, which has to be the one
// the text is shown in. An empty list clears the memo and keeps the window's width.
void StatisticsView::setLines(const std::vector<std::string>& lines) {
  QStringList text;
  int widest = 0;
  const QFontMetrics metrics(memo_->font());
  for (const std::string& line : lines) {
    text << QString::fromStdString(line);
    widest = std::max(widest, metrics.horizontalAdvance(text.back()));
  }
  memo_->setPlainText(text.join(QLatin1Char('\n')));
  // Wide enough for the longest line where the screen allows, and opened at the start of the
  // text: appending leaves the view on the last line's end, scrolled to the right.
  const int room = screen() ? screen()->availableGeometry().width() * 9 / 10 : 1000;
  // The window only grows. From 420 pixels, a longest line of 700 on a screen 1920 wide gives
  // min(780, 1728) = 780; a line of 2000 stops at 1728. The extra 80 pixels leave room around the
  // text.
  resize(std::max(width(), std::min(widest + 80, room)), height());
  memo_->moveCursor(QTextCursor::Start);
  memo_->horizontalScrollBar()->setValue(0);
  memo_->verticalScrollBar()->setValue(0);
}

QString StatisticsView::text() const { return memo_->toPlainText(); }

AboutView::AboutView(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);
  // QUADRELLE_VERSION has to be a string literal, since the compiler joins it to the text before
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
  // No contact address: the program has none to give yet, and a made-up one misleads.
  auto* help = new QLabel(QStringLiteral("The help opens with Help > Contents (F1)."), this);
  help->setAlignment(Qt::AlignCenter);
  layout->addWidget(help);
  okButton(this, layout);
  fitTitle(this);
}

}  // namespace qd
