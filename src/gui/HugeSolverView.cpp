/*
 * Shows the form's enabled and checked state in a small dialog: each showing opens the form and
 * copies its flags into the box, and OK copies the box back, lets the form act and then shows the
 * flag it settled on.
 */
#include "gui/HugeSolverView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "control/HugeSolver.h"
#include "gui/DialogFit.h"

namespace qd {

HugeSolverView::HugeSolverView(HugeSolverForm& form, std::function<void()> afterLoading,
                               QWidget* parent)
    : QDialog(parent), form_(form), afterLoading_(std::move(afterLoading)) {
  setWindowTitle(QStringLiteral("Huge Optimal Solver"));
  auto* layout = new QVBoxLayout(this);
  label1_ = new QLabel(
      QString::fromUtf8(kHugeSolverText.data(), static_cast<qsizetype>(kHugeSolverText.size())),
      this);
  layout->addWidget(label1_);
  checkUseHuge_ = new QCheckBox(QStringLiteral("Use Huge Optimal Solver"), this);
  layout->addWidget(checkUseHuge_);
  connect(checkUseHuge_, &QCheckBox::clicked, this,
          [this](bool checked) { form_.CheckUseHugeClick(checked); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &HugeSolverView::OKClick);
  layout->addWidget(buttons);
  fitTitle(this);
}

void HugeSolverView::showEvent(QShowEvent* event) {
  form_.Open();
  checkUseHuge_->setEnabled(form_.checkEnabled);
  checkUseHuge_->setChecked(form_.checked);
  QDialog::showEvent(event);
}

void HugeSolverView::OKClick() {
  form_.checked = checkUseHuge_->isChecked();
  // Hidden before the form acts, so the dialog does not stand in the way while a table loads.
  hide();
  form_.OKClick();
  // The form may change the flag in OKClick, so the box follows it. setChecked does not emit
  // clicked, so the form is not called again.
  checkUseHuge_->setChecked(form_.checked);
  if (afterLoading_) afterLoading_();
}

}  // namespace qd
