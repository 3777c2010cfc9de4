// Where the scanner's frames come from: a camera through Qt Multimedia, or a folder of PNG and
// JPEG files played in a loop (for trying the scanner without a camera). Both hand every frame
// to one callback, on the main thread.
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

// The folder's PNG and JPEG files, sorted by name, one every intervalMs.
class FolderSource final : public CaptureSource {
  Q_OBJECT
 public:
  // Long enough to press "Scan" while the face is shown.
  static constexpr int kDefaultIntervalMs = 1500;
  explicit FolderSource(QString folder, int intervalMs = kDefaultIntervalMs,
                        QObject* parent = nullptr);
  ~FolderSource() override;
  bool start() override;
  void stop() override;
  bool running() const override;
  QString name() const override { return folder_; }
  QStringList files() const { return files_; }
  int interval() const { return intervalMs_; }
  void setInterval(int ms);
  // Shows the next image now (the timer does this by itself).
  void nextFrame();
  // Shows the next image now and gives it a full interval.
  void skipToNext();

 private:
  QString folder_;
  int intervalMs_;
  QStringList files_;
  int next_ = 0;
  QTimer* timer_;
};

}  // namespace qd
