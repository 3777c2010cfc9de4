#include "gui/ServSetupView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/DialogFit.h"
#include "webserver/ServSetupForm.h"

namespace qd {

ServSetupView::ServSetupView(ServSetupForm& form, std::function<bool()> addAndSolveEnabled,
                             QWidget* parent)
    : QDialog(parent), form_(form) {
  setWindowTitle(QString::fromUtf8(kWebServerSetupTitle));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout();
  port_ = new QLineEdit(this);
  minTime_ = new QLineEdit(this);
  maxCubes_ = new QLineEdit(this);
  fields->addRow(QStringLiteral("Port"), port_);
  fields->addRow(QStringLiteral("MinTime"), minTime_);
  fields->addRow(QStringLiteral("MaxCubes"), maxCubes_);
  allowOrigins_ = new QLineEdit(this);
  allowOrigins_->setToolTip(
      QStringLiteral("Web pages that may use the JSON API (/api/v1/), e.g. https://example.org; "
                     "separate several with blanks. Pages of other sites are refused."));
  fields->addRow(QStringLiteral("Allowed origins"), allowOrigins_);
  layout->addLayout(fields);
  enable_ = new QCheckBox(QStringLiteral("Enable Web Server"), this);
  layout->addWidget(enable_);
  allInterfaces_ = new QCheckBox(QStringLiteral("Listen on all network interfaces"), this);
  allInterfaces_->setToolTip(
      QStringLiteral("Without this, only programs on this computer reach the server. Any "
                     "client can clear the cube list."));
  layout->addWidget(allInterfaces_);
  auto* note = new QLabel(
      QStringLiteral("MinTime: seconds a request searches at least. MaxCubes: a longer list "
                     "is emptied before the server adds a cube."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  // The click, not every change: loading the settings into the box must not warn.
  connect(enable_, &QCheckBox::clicked, this, [this, addAndSolveEnabled](bool checked) {
    form_.CBEnableClick(checked, addAndSolveEnabled && addAndSolveEnabled());
  });
  connect(allInterfaces_, &QCheckBox::clicked, this,
          [this](bool checked) { form_.allInterfacesChecked = checked; });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ServSetupView::OKClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &ServSetupView::reject);
  layout->addWidget(buttons);
  showForm();
  fitTitle(this);
}

void ServSetupView::showForm() {
  port_->setText(QString::fromStdString(form_.portText));
  minTime_->setText(QString::fromStdString(form_.minTimeText));
  maxCubes_->setText(QString::fromStdString(form_.maxCubesText));
  enable_->setChecked(form_.enableChecked);
  allInterfaces_->setChecked(form_.allInterfacesChecked);
  allowOrigins_->setText(QString::fromStdString(form_.allowOriginsText));
}

void ServSetupView::showEvent(QShowEvent* event) {
  form_.reload();
  showForm();
  QDialog::showEvent(event);
}

void ServSetupView::reject() {
  // Nothing typed or checked here takes effect: the next opening shows the settings in force.
  form_.reload();
  showForm();
  QDialog::reject();
}

void ServSetupView::OKClick() {
  form_.portText = port_->text().toStdString();
  form_.minTimeText = minTime_->text().toStdString();
  form_.maxCubesText = maxCubes_->text().toStdString();
  form_.enableChecked = enable_->isChecked();
  form_.allInterfacesChecked = allInterfaces_->isChecked();
  form_.allowOriginsText = allowOrigins_->text().toStdString();
  const bool valid = form_.OKClick();
  allowOrigins_->setText(QString::fromStdString(form_.allowOriginsText));
  // Bad numbers come back reset.
  port_->setText(QString::fromStdString(form_.portText));
  minTime_->setText(QString::fromStdString(form_.minTimeText));
  maxCubes_->setText(QString::fromStdString(form_.maxCubesText));
  if (valid) hide();
}

}  // namespace qd
