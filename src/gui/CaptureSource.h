// Where the scanner's frames come from: a camera through Qt Multimedia, or a folder of PNG and
// JPEG files shown one after another (for trying the scanner without a camera). Both hand every
// frame to one callback, on the main thread.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QTimer;
class QVideoSink;

namespace qd {

class CaptureSource : public QObject {
  Q_OBJECT
 public:
  using FrameHandler = std::function<void(const QImage&)>;
  explicit CaptureSource(QObject* parent = nullptr) : QObject(parent) {}
  ~CaptureSource() override = default;

  // Starts the frames; false with error() set when the source cannot deliver any.
  virtual bool start() = 0;
  virtual void stop() = 0;
  virtual bool running() const = 0;
  virtual QString name() const = 0;
  QString error() const { return error_; }

  FrameHandler onFrame;

 signals:
  // The source failed while running (the camera went away, the folder emptied).
  void failed(const QString& message);

 protected:
  void deliver(const QImage& frame) {
    if (onFrame && !frame.isNull()) onFrame(frame);
  }
  QString error_;
};

// The names of the cameras, in the order cameraSource takes its index; empty without any
// (or where the platform has no multimedia back end).
QStringList cameraNames();
std::unique_ptr<CaptureSource> cameraSource(int index);

// The folder's PNG and JPEG files, sorted by name. A still picture stays until "Scan" asks
// for the next one (stepOnScan); with a timer the pictures advance by themselves every
// interval, for trying the scanner like a live camera.
class FolderSource final : public CaptureSource {
  Q_OBJECT
 public:
  // The interval the settings offer for the timer: long enough to press "Scan" while the face
  // is shown.
  static constexpr int kDefaultIntervalMs = 1500;
  // intervalMs 0: no timer, the next image comes with stepOnScan (or nextFrame).
  explicit FolderSource(QString folder, int intervalMs = 0, QObject* parent = nullptr);
  ~FolderSource() override;
  bool start() override;
  void stop() override;
  bool running() const override { return running_; }
  QString name() const override { return folder_; }
  QStringList files() const { return files_; }
  // The timer's interval; 0 while the pictures wait for "Scan".
  int interval() const { return intervalMs_; }
  bool timed() const { return intervalMs_ > 0; }
  void setInterval(int ms);
  // Shows the next image now (the timer does this by itself).
  void nextFrame();
  // "Scan" stored the shown image: the next one comes now, and a timer gives it a full
  // interval.
  void stepOnScan();

 private:
  QString folder_;
  int intervalMs_;
  QStringList files_;
  int next_ = 0;
  bool running_ = false;
  QTimer* timer_;
};

}  // namespace qd
