#include "gui/CaptureDialogs.h"

#include <QCamera>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVideoFrameFormat>

#include "gui/CameraSource.h"
#include "gui/CaptureSource.h"
#include "gui/DialogFit.h"

namespace qd {

namespace {

QDialogButtonBox* closeButtons(QDialog* dialog, QDialogButtonBox::StandardButtons which) {
  auto* box = new QDialogButtonBox(which, dialog);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

QString formatText(const QCameraFormat& f) {
  return QStringLiteral("%1 x %2, %3 fps, %4")
      .arg(f.resolution().width())
      .arg(f.resolution().height())
      .arg(static_cast<double>(f.maxFrameRate()), 0, 'g', 3)
      .arg(QVideoFrameFormat::pixelFormatToString(f.pixelFormat()));
}

}  // namespace

CameraSettingsDialog::CameraSettingsDialog(QCamera& camera, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Capture Device Configuration"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  int rows = 0;

  auto* exposure = new QComboBox(this);
  for (auto [mode, name] : {std::pair{QCamera::ExposureAuto, "Automatic"},
                            {QCamera::ExposureManual, "Manual"},
                            {QCamera::ExposureNight, "Night"}})
    if (camera.isExposureModeSupported(mode)) exposure->addItem(QString::fromUtf8(name), mode);
  if (exposure->count() > 1) {
    exposure->setCurrentIndex(exposure->findData(camera.exposureMode()));
    connect(exposure, &QComboBox::activated, this, [&camera, exposure](int i) {
      camera.setExposureMode(static_cast<QCamera::ExposureMode>(exposure->itemData(i).toInt()));
    });
    form->addRow(QStringLiteral("Exposure"), exposure);
    ++rows;
  } else {
    delete exposure;
  }
  if (camera.supportedFeatures() & QCamera::Feature::ExposureCompensation) {
    auto* ev = new QDoubleSpinBox(this);
    ev->setRange(-4, 4);
    ev->setSingleStep(0.5);
    ev->setValue(camera.exposureCompensation());
    connect(ev, &QDoubleSpinBox::valueChanged, this,
            [&camera](double v) { camera.setExposureCompensation(static_cast<float>(v)); });
    form->addRow(QStringLiteral("Exposure compensation (EV)"), ev);
    ++rows;
  }
  auto* balance = new QComboBox(this);
  for (auto [mode, name] : {std::pair{QCamera::WhiteBalanceAuto, "Automatic"},
                            {QCamera::WhiteBalanceManual, "Manual"},
                            {QCamera::WhiteBalanceSunlight, "Sunlight"},
                            {QCamera::WhiteBalanceCloudy, "Cloudy"},
                            {QCamera::WhiteBalanceTungsten, "Tungsten"},
                            {QCamera::WhiteBalanceFluorescent, "Fluorescent"}})
    if (camera.isWhiteBalanceModeSupported(mode)) balance->addItem(QString::fromUtf8(name), mode);
  if (balance->count() > 1) {
    balance->setCurrentIndex(balance->findData(camera.whiteBalanceMode()));
    connect(balance, &QComboBox::activated, this, [&camera, balance](int i) {
      camera.setWhiteBalanceMode(
          static_cast<QCamera::WhiteBalanceMode>(balance->itemData(i).toInt()));
    });
    form->addRow(QStringLiteral("White balance"), balance);
    ++rows;
  } else {
    delete balance;
  }
  if (camera.supportedFeatures() & QCamera::Feature::ColorTemperature) {
    auto* kelvin = new QSpinBox(this);
    kelvin->setRange(1000, 10000);
    kelvin->setSingleStep(100);
    kelvin->setValue(camera.colorTemperature() > 0 ? camera.colorTemperature() : 5000);
    connect(kelvin, &QSpinBox::valueChanged, this,
            [&camera](int k) { camera.setColorTemperature(k); });
    form->addRow(QStringLiteral("Colour temperature (K)"), kelvin);
    ++rows;
  }
  if (rows == 0) {
    auto* none = new QLabel(
        QStringLiteral("This camera offers no exposure or white balance settings here. Use the "
                       "camera's own tool to switch off its automatic brightness and white "
                       "balance."),
        this);
    none->setWordWrap(true);
    layout->addWidget(none);
  }
  layout->addWidget(closeButtons(this, QDialogButtonBox::Close));
  fitTitle(this);
}

CameraFormatDialog::CameraFormatDialog(CameraSource& camera, QWidget* parent)
    : QDialog(parent), camera_(camera), formats_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Capture Format"));
  auto* layout = new QVBoxLayout(this);
  const QList<QCameraFormat> formats = camera.formats();
  for (const QCameraFormat& f : formats) formats_->addItem(formatText(f));
  const QCameraFormat now = camera.camera()->cameraFormat();
  const qsizetype at = formats.indexOf(now);
  if (at >= 0) formats_->setCurrentIndex(static_cast<int>(at));
  layout->addWidget(new QLabel(QStringLiteral("Format"), this));
  layout->addWidget(formats_);
  auto* buttons = closeButtons(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setEnabled(!formats.isEmpty());
  layout->addWidget(buttons);
  fitTitle(this);
}

QCameraFormat CameraFormatDialog::chosen() const {
  const QList<QCameraFormat> formats = camera_.formats();
  const int i = formats_->currentIndex();
  return i >= 0 && i < formats.size() ? formats[i] : QCameraFormat();
}

FolderSettingsDialog::FolderSettingsDialog(FolderSource& folder, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Capture Device Configuration"));
  auto* layout = new QVBoxLayout(this);
  auto* how = new QLabel(QStringLiteral("The images stay until \"Scan\" stores one; then the "
                                        "next image is shown."),
                         this);
  how->setWordWrap(true);
  layout->addWidget(how);
  auto* row = new QHBoxLayout;
  timed_ = new QCheckBox(QStringLiteral("Show the next image by itself every"), this);
  timed_->setChecked(folder.timed());
  interval_ = new QSpinBox(this);
  interval_->setRange(100, 60000);
  interval_->setSingleStep(100);
  interval_->setSuffix(QStringLiteral(" ms"));
  interval_->setValue(folder.timed() ? folder.interval() : FolderSource::kDefaultIntervalMs);
  interval_->setEnabled(folder.timed());
  row->addWidget(timed_);
  row->addWidget(interval_);
  row->addStretch(1);
  layout->addLayout(row);
  const auto apply = [this, &folder] {
    interval_->setEnabled(timed_->isChecked());
    folder.setInterval(timed_->isChecked() ? interval_->value() : 0);
  };
  connect(timed_, &QCheckBox::toggled, this, apply);
  connect(interval_, &QSpinBox::valueChanged, this, apply);
  layout->addWidget(closeButtons(this, QDialogButtonBox::Close));
  // The label wraps to the width the check box row and the title need, no narrower.
  how->setMinimumWidth(row->sizeHint().width());
  fitTitle(this);
}

FolderFormatDialog::FolderFormatDialog(FolderSource& folder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Capture Format"));
  auto* layout = new QVBoxLayout(this);
  auto* label =
      new QLabel(QStringLiteral("The images of %1 are shown at their own size, in this order:")
                     .arg(folder.name()),
                 this);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* list = new QListWidget(this);
  for (const QString& f : folder.files()) list->addItem(QFileInfo(f).fileName());
  layout->addWidget(list);
  layout->addWidget(closeButtons(this, QDialogButtonBox::Close));
  fitTitle(this);
}

}  // namespace qd
