#include "gui/CaptureSource.h"

#include <QCamera>
#include <QDir>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>

#include "gui/CameraSource.h"

namespace qd {

// ---- cameras ----

QStringList cameraNames() {
  QStringList names;
  for (const QCameraDevice& d : QMediaDevices::videoInputs()) names << d.description();
  return names;
}

std::unique_ptr<CaptureSource> cameraSource(int index) {
  const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
  if (index < 0 || index >= devices.size()) return nullptr;
  return std::make_unique<CameraSource>(devices[index]);
}

CameraSource::CameraSource(const QCameraDevice& device, QObject* parent)
    : CaptureSource(parent),
      device_(device),
      camera_(new QCamera(device, this)),
      session_(new QMediaCaptureSession(this)),
      sink_(new QVideoSink(this)) {
  session_->setCamera(camera_);
  session_->setVideoSink(sink_);
  // The sink may signal on a thread of the back end; the queued call brings the frame to the
  // main thread, where the scanner's frame bitmap and the window live.
  connect(
      sink_, &QVideoSink::videoFrameChanged, this,
      [this](const QVideoFrame& frame) { deliver(frame.toImage()); }, Qt::QueuedConnection);
  connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
    error_ = text;
    emit failed(text);
  });
}

CameraSource::~CameraSource() { camera_->stop(); }

bool CameraSource::start() {
  error_.clear();
  camera_->start();
  if (camera_->error() != QCamera::NoError) {
    error_ = camera_->errorString();
    return false;
  }
  return true;
}

void CameraSource::stop() { camera_->stop(); }

bool CameraSource::running() const { return camera_->isActive(); }

QString CameraSource::name() const { return device_.description(); }

bool CameraSource::setFormat(const QCameraFormat& format) {
  camera_->stop();
  camera_->setCameraFormat(format);
  return start();
}

// ---- a folder of images ----

FolderSource::FolderSource(QString folder, int intervalMs, QObject* parent)
    : CaptureSource(parent),
      folder_(std::move(folder)),
      intervalMs_(intervalMs),
      timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, &FolderSource::nextFrame);
}

FolderSource::~FolderSource() { timer_->stop(); }

bool FolderSource::start() {
  error_.clear();
  const QDir dir(folder_);
  if (!dir.exists()) {
    error_ = QStringLiteral("The folder %1 does not exist.").arg(folder_);
    return false;
  }
  files_.clear();
  for (const QString& f :
       dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                      QStringLiteral("*.PNG"), QStringLiteral("*.JPG"), QStringLiteral("*.JPEG")},
                     QDir::Files, QDir::Name))
    files_ << dir.filePath(f);
  if (files_.isEmpty()) {
    error_ = QStringLiteral("The folder %1 holds no PNG or JPEG images.").arg(folder_);
    return false;
  }
  next_ = 0;
  running_ = true;
  if (timed()) timer_->start(intervalMs_);
  nextFrame();
  return true;
}

void FolderSource::stop() {
  running_ = false;
  timer_->stop();
}

void FolderSource::setInterval(int ms) {
  intervalMs_ = std::max(0, ms);
  if (!running_ || !timed())
    timer_->stop();
  else
    timer_->start(intervalMs_);
}

void FolderSource::stepOnScan() {
  if (!running_) return;
  if (timed()) timer_->start(intervalMs_);
  nextFrame();
}

void FolderSource::nextFrame() {
  if (files_.isEmpty()) return;
  const QString file = files_[next_ % files_.size()];
  next_ = (next_ + 1) % files_.size();
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    // One unreadable file does not stop the others; a folder of only such files does.
    files_.removeAll(file);
    if (files_.isEmpty()) {
      stop();
      error_ = QStringLiteral("None of the images in %1 could be read.").arg(folder_);
      emit failed(error_);
    }
    return;
  }
  deliver(image);
}

}  // namespace qd
