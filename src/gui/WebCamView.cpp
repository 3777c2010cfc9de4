#include "gui/WebCamView.h"

#include <QButtonGroup>
#include <QCamera>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "control/MainControl.h"
#include "gui/CameraSource.h"
#include "gui/CaptureDialogs.h"
#include "gui/CaptureSource.h"
#include "gui/CaptureWindow.h"
#include "gui/QtCanvas.h"
#include "gui/QtUi.h"
#include "platform/Messages.h"
#include "platform/Ui.h"
#include "webcam/TurnPictures.h"

namespace qd {

namespace {

// Indexed by face number, so face 0 is U and face 5 is B. kButtonOrder holds indices into this
// string, which makes the buttons read B L F R U D from left to right.
constexpr char kFaceLetters[] = "URFDLB";
// The order of the face buttons on the page: the order they are scanned in.
constexpr std::array<int, 6> kButtonOrder = {5, 4, 2, 1, 0, 3};
// Both uses double this value, so the box size and the drawing have to change together: 33 * 2 * 2
// + 2 gives a width of 134 and 24 * 2 * 2 + 2 a height of 98, for facelets of size 4.
constexpr int kPreviewFaceletSize = 2;

}  // namespace

// ---- pictures ----

TurnPictureBox::TurnPictureBox(int face, QWidget* parent) : QWidget(parent), face_(face) {
  setFixedSize(kTurnPictureSize, kTurnPictureSize);
}

// updateControls calls this for all six faces on every refresh, so an unchanged state returns
// early and only a picture that really blinks is repainted.
void TurnPictureBox::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  update();
}

void TurnPictureBox::paintEvent(QPaintEvent*) {
  // Blinking off keeps the place, so the face buttons do not move.
  if (!shown_) return;
  QPainter painter(this);
  QtCanvas canvas(&painter);
  drawTurnPicture(canvas, face_, 0, 0);
}

// Only a reference to the scanner is kept, so the scanner must live as long as this box.
ScanPreviewBox::ScanPreviewBox(const Scanner& scanner, QWidget* parent)
    : QWidget(parent), scanner_(scanner) {
  // The cube picture is 33 x 24 units.
  setFixedSize(33 * kPreviewFaceletSize * 2 + 2, 24 * kPreviewFaceletSize * 2 + 2);
}

// The preview is read from the scanner at paint time and nothing is cached here. A change in the
// scanner therefore shows only after an update() call, which updateControls makes.
void ScanPreviewBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QtCanvas canvas(&painter);
  CubePlacement at;
  at.faceletSize = kPreviewFaceletSize * 2;
  at.displayMask = 4;
  scanner_.preview().draw(canvas, at, kDefaultColorScheme);
}

// ---- page ----

WebCamView::WebCamView(MainControl& control, Ui& ui, QWidget* parent)
    : QWidget(parent), control_(control), scanner_(control.scanner), ui_(ui) {
  auto* page = new QVBoxLayout(this);

  // Capture devices.
  auto* devicesGroup = new QGroupBox(QStringLiteral("Capture Devices"), this);
  auto* devicesLayout = new QVBoxLayout(devicesGroup);
  devices_ = new QComboBox(devicesGroup);
  const QStringList cameras = cameraNames();
  cameraCount_ = static_cast<int>(cameras.size());
  if (cameras.isEmpty()) {
    devices_->addItem(QString::fromUtf8(kNoDevice));
    cameraCount_ = 1;  // the message takes the first place
  } else {
    devices_->addItems(cameras);
  }
  devices_->addItem(QString::fromUtf8(kFolderEntry));
  devices_->setCurrentIndex(-1);
  devicesLayout->addWidget(devices_);
  noDevice_ = new QLabel(QString::fromUtf8(kNoDevice), devicesGroup);
  noDevice_->setWordWrap(true);
  noDevice_->setVisible(cameras.isEmpty());
  devicesLayout->addWidget(noDevice_);
  auto* buttons = new QVBoxLayout;
  config_ = new QPushButton(QStringLiteral("Capture Device Configuration"), devicesGroup);
  format_ = new QPushButton(QStringLiteral("Capture Format"), devicesGroup);
  buttons->addWidget(config_);
  buttons->addWidget(format_);
  devicesLayout->addLayout(buttons);
  page->addWidget(devicesGroup);
  connect(devices_, &QComboBox::activated, this, [this](int index) { selectDevice(index); });
  connect(config_, &QPushButton::clicked, this, [this] { showConfiguration(); });
  connect(format_, &QPushButton::clicked, this, [this] { showFormats(); });

  // Faces, scan and transfer.
  auto* facesGroup = new QGroupBox(QStringLiteral("Current Face To Scan"), this);
  auto* facesLayout = new QGridLayout(facesGroup);
  auto* faceGroup = new QButtonGroup(this);
  for (int n = 0; n < 6; ++n) {
    const int face = kButtonOrder[n];
    faces_[face] = new QRadioButton(QString(QLatin1Char(kFaceLetters[face])), facesGroup);
    faceGroup->addButton(faces_[face], face);
    pictures_[face] = new TurnPictureBox(face, facesGroup);
    facesLayout->addWidget(faces_[face], 0, n, Qt::AlignHCenter);
    facesLayout->addWidget(pictures_[face], 1, n, Qt::AlignHCenter);
    connect(faces_[face], &QRadioButton::clicked, this, [this, face] {
      scanner_.setCurrentFace(face);
      updateControls();
    });
  }
  scan_ = new QPushButton(QStringLiteral("Scan"), facesGroup);
  transfer_ = new QPushButton(QStringLiteral("Solve Scanned Cube"), facesGroup);
  facesLayout->addWidget(scan_, 2, 0, 1, 2);
  facesLayout->addWidget(transfer_, 2, 2, 1, 4);
  // Hidden until Ctrl+Alt+R in the main window.
  virtualSolver_ = new QPushButton(
      QString::fromUtf8(VirtualSolver::kCaption.data(), VirtualSolver::kCaption.size()),
      facesGroup);
  virtualSolver_->setVisible(false);
  facesLayout->addWidget(virtualSolver_, 3, 0, 1, 6);
  connect(virtualSolver_, &QPushButton::clicked, this,
          [this] { run([this] { control_.virtualSolver.BVirtualSolverClick(); }); });
  page->addWidget(facesGroup);
  connect(scan_, &QPushButton::clicked, this, [this] {
    run([this] { scanner_.BScanClick(); });
    // A folder of the six faces in scan order is scanned with six clicks: each one moves on
    // to the next image.
    if (auto* folder = dynamic_cast<FolderSource*>(source_.get())) folder->stepOnScan();
  });
  connect(transfer_, &QPushButton::clicked, this,
          [this] { run([this] { control_.BTransferCamClick(true); }); });

  // Mode, thresholds and what the frame shows.
  auto* modeGroup = new QGroupBox(QStringLiteral("Color Recognition"), this);
  auto* modeLayout = new QGridLayout(modeGroup);
  interactive_ = new QRadioButton(QStringLiteral("Interactive"), modeGroup);
  automatic_ = new QRadioButton(QStringLiteral("Automatic"), modeGroup);
  interactive_->setChecked(true);
  modeLayout->addWidget(interactive_, 0, 0);
  modeLayout->addWidget(automatic_, 0, 1);
  connect(interactive_, &QRadioButton::toggled, this, [this](bool on) {
    scanner_.setMode(on ? ScanMode::Interactive : ScanMode::Automatic);
    updateControls();
  });
  auto* hueGroup = new QGroupBox(QStringLiteral("Upper Hue Treshhold"), modeGroup);
  auto* hueLayout = new QGridLayout(hueGroup);
  const HueThresholds t = scanner_.thresholds();
  const int values[4] = {t.tOrange, t.tYellow, t.tGreen, t.tBlue};
  const char* names[4] = {"Orange", "Yellow", "Green", "Blue"};
  for (int i = 0; i < 4; ++i) {
    hueLayout->addWidget(new QLabel(QString::fromUtf8(names[i]), hueGroup), 0, i);
    thresholds_[i] = new QLineEdit(QString::number(values[i]), hueGroup);
    thresholds_[i]->setMaximumWidth(48);
    hueLayout->addWidget(thresholds_[i], 1, i);
    connect(thresholds_[i], &QLineEdit::textChanged, this,
            [this, i](const QString& text) { scanner_.setThreshold(i, text.toStdString()); });
  }
  modeLayout->addWidget(hueGroup, 1, 0, 1, 2);
  shown_ = new QGroupBox(QStringLiteral("Show"), modeGroup);
  auto* shownLayout = new QHBoxLayout(shown_);
  for (auto [caption, value] :
       {std::pair{"Hue", ShownValue::Hue}, {"Sat", ShownValue::Sat}, {"Val", ShownValue::Val}}) {
    auto* b = new QRadioButton(QString::fromUtf8(caption), shown_);
    b->setChecked(value == ShownValue::Hue);
    shownLayout->addWidget(b);
    connect(b, &QRadioButton::clicked, this, [this, v = value] { scanner_.setShownValue(v); });
  }
  modeLayout->addWidget(shown_, 2, 0);
  distance_ = new QGroupBox(QStringLiteral("Red-Orange Distance"), modeGroup);
  auto* distanceLayout = new QHBoxLayout(distance_);
  auto* hueBased = new QRadioButton(QStringLiteral("Hue based"), distance_);
  auto* valueBased = new QRadioButton(QStringLiteral("Value based"), distance_);
  hueBased->setChecked(true);
  distanceLayout->addWidget(hueBased);
  distanceLayout->addWidget(valueBased);
  connect(hueBased, &QRadioButton::toggled, this, [this](bool on) {
    scanner_.setSplit(on ? RedOrangeSplit::HueBased : RedOrangeSplit::ValueBased);
  });
  modeLayout->addWidget(distance_, 2, 1);
  page->addWidget(modeGroup);

  // Interactive mode: the preview and the samples.
  auto* interactiveRow = new QHBoxLayout;
  preview_ = new QGroupBox(QStringLiteral("Scan Preview"), this);
  auto* previewLayout = new QVBoxLayout(preview_);
  previewBox_ = new ScanPreviewBox(scanner_, preview_);
  previewLayout->addWidget(previewBox_);
  auto* clearPreview = new QPushButton(QStringLiteral("Clear"), preview_);
  previewLayout->addWidget(clearPreview);
  connect(clearPreview, &QPushButton::clicked, this,
          [this] { run([this] { scanner_.ClearPreviewClick(); }); });
  interactiveRow->addWidget(preview_);
  samples_ = new QGroupBox(QStringLiteral("Number of Samples"), this);
  auto* samplesLayout = new QVBoxLayout(samples_);
  red_ = new QLabel(samples_);
  orange_ = new QLabel(samples_);
  samplesLayout->addWidget(red_);
  samplesLayout->addWidget(orange_);
  auto* clearSamples = new QPushButton(QStringLiteral("Clear"), samples_);
  samplesLayout->addWidget(clearSamples);
  connect(clearSamples, &QPushButton::clicked, this,
          [this] { run([this] { control_.ClearSamplesClick(); }); });
  interactiveRow->addWidget(samples_);
  page->addLayout(interactiveRow);

  // The advice.
  QStringList hints;
  for (std::string_view line : webcamHint) hints << QString::fromUtf8(line.data(), line.size());
  auto* hint = new QLabel(hints.join(QLatin1Char('\n')), this);
  hint->setWordWrap(true);
  page->addWidget(hint);
  page->addStretch(1);

  window_ = new CaptureWindow(scanner_, this);
  window_->onClosed = [this] { closeCapture(); };

  scanner_.changed = [this] { updateControls(); };
  scanner_.measureAgain = [this] {
    if (source_ && source_->running()) window_->measureAgain();
  };
  // The sample counts arrive as window messages; their labels follow.
  control_.selectCaptureDevice = [this](int index) { selectDevice(index); };
  setCaptureButtons(false);
  updateControls();
}

WebCamView::~WebCamView() {
  scanner_.changed = nullptr;
  scanner_.measureAgain = nullptr;
  control_.selectCaptureDevice = nullptr;
  if (source_) source_->stop();
}

// Commands from the buttons go through here so that errors are reported through ui_ in one place
// and the page is refreshed after the command, whether or not the scanner called changed.
void WebCamView::run(const std::function<void()>& command) {
  runShowingErrors(ui_, command);
  updateControls();
}

// captureEnabled_ is stored before the refresh because updateControls derives the state of the
// face buttons and of Scan from it. Enabling those widgets directly would last only until the next
// refresh.
void WebCamView::setCaptureButtons(bool enabled) {
  captureEnabled_ = enabled;
  config_->setEnabled(enabled);
  format_->setEnabled(enabled);
  updateControls();
}

// Can be entered again from within itself: switching to Automatic below toggles interactive_,
// whose handler calls this method. The inner call finds the buttons already set and ends there.
void WebCamView::updateControls() {
  const int current = scanner_.currentFace();
  for (int face = 0; face < 6; ++face) {
    faces_[face]->setEnabled(captureEnabled_);
    // Qt ignores setChecked(false) on the checked button of an exclusive group. The old face loses
    // its mark when the current face is given true, so the order of the loop does not matter.
    faces_[face]->setChecked(face == current);
    pictures_[face]->setShown(scanner_.turnPictureVisible(face));
  }
  scan_->setEnabled(captureEnabled_);
  transfer_->setEnabled(scanner_.transferEnabled());
  virtualSolver_->setVisible(control_.virtualSolver.buttonVisible());
  const bool automatic = scanner_.mode() == ScanMode::Automatic;
  automatic_->setChecked(automatic);
  distance_->setVisible(automatic);
  shown_->setVisible(automatic);
  preview_->setVisible(!automatic);
  samples_->setVisible(!automatic);
  red_->setText(QString::fromStdString(control_.sampleRedCaption));
  orange_->setText(QString::fromStdString(control_.sampleOrangeCaption));
  previewBox_->update();
}

// Common end for a source that could not be made, did not start or broke down later. An empty
// reason shows just the general message; otherwise the reason follows on a line of its own.
// Afterwards source_ is null, the window hidden and no device selected.
void WebCamView::failDevice(const QString& reason) {
  std::string text(messageText(Message::kCaptureDeviceFailed));
  if (!reason.isEmpty()) text += "\n" + reason.toStdString();
  ui_.messageBox(text, "", MsgIcon::Warning, MsgButtons::Ok);
  if (source_) {
    source_->stop();
    // The failure may come from a signal of the source itself: it goes once that returns.
    source_.release()->deleteLater();
  }
  window_->hide();
  devices_->setCurrentIndex(-1);
  setCaptureButtons(false);
}

void WebCamView::selectDevice(int index) {
  window_->clearFrame();
  if (index < 0 || index >= devices_->count()) return;
  const bool folder = index == devices_->count() - 1;
  const bool noCamera = devices_->itemText(0) == QString::fromUtf8(kNoDevice);
  if (!folder && noCamera) {
    devices_->setCurrentIndex(-1);
    return;
  }
  if (source_) source_->stop();
  source_.reset();
  if (folder) {
    const QString dir = chooseFolder
                            ? chooseFolder()
                            : QFileDialog::getExistingDirectory(
                                  dialogParent(this), QStringLiteral("Folder of face images"));
    if (dir.isEmpty()) {
      devices_->setCurrentIndex(-1);
      setCaptureButtons(false);
      return;
    }
    // Still pictures wait for "Scan"; the timer is an option of its settings dialog.
    source_ = std::make_unique<FolderSource>(dir);
  } else {
    source_ = cameraSource(index);
  }
  devices_->setCurrentIndex(index);
  if (!source_) {
    failDevice({});
    return;
  }
  source_->onFrame = [this](const QImage& frame) { window_->handleFrame(frame); };
  connect(source_.get(), &CaptureSource::failed, this,
          [this](const QString& message) { failDevice(message); });
  window_->setWindowTitle(source_->name());
  if (!source_->start()) {
    failDevice(source_ ? source_->error() : QString());
    return;
  }
  if (!window_->isVisible() && window()) {
    // Over the list, where it hides none of the page's controls.
    window_->move(window()->geometry().topLeft() + QPoint(24, 64));
  }
  window_->show();
  setCaptureButtons(true);
}

// The source is stopped but kept in source_ until the next selection replaces it. A non-null
// source_ therefore does not mean that a capture is running.
void WebCamView::closeCapture() {
  if (source_) source_->stop();
  window_->hide();
  devices_->setCurrentIndex(-1);
  setCaptureButtons(false);
}

// All three tests are needed: source_ is null before the first choice and after a failure, and
// after closeCapture it still exists but has been stopped.
bool WebCamView::captureRunning() const {
  return window_->isVisible() && source_ && source_->running();
}

void WebCamView::showConfiguration() {
  if (!source_) return;
  // Over the Webcam window, which stays on top.
  QWidget* parent = dialogParent(this);
  if (auto* camera = dynamic_cast<CameraSource*>(source_.get())) {
    CameraSettingsDialog dialog(*camera->camera(), parent);
    dialog.exec();
  } else if (auto* folder = dynamic_cast<FolderSource*>(source_.get())) {
    FolderSettingsDialog dialog(*folder, parent);
    dialog.exec();
  }
}

void WebCamView::showFormats() {
  if (!source_) return;
  QWidget* parent = dialogParent(this);
  if (auto* camera = dynamic_cast<CameraSource*>(source_.get())) {
    CameraFormatDialog dialog(*camera, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!camera->setFormat(dialog.chosen())) {
      // The platform's text and its code, as the capture layer reports a failed stream.
      ui_.messageBox(camera->error().toStdString() +
                         QStringLiteral(" ($%1).")
                             .arg(static_cast<int>(camera->camera()->error()), 0, 16)
                             .toStdString(),
                     "Error", MsgIcon::Error, MsgButtons::Ok);
    }
  } else if (auto* folder = dynamic_cast<FolderSource*>(source_.get())) {
    FolderFormatDialog dialog(*folder, parent);
    dialog.exec();
  }
}

}  // namespace qd
