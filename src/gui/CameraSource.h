// A camera as a frame source: QCamera into a capture session whose video sink hands each
// frame over as an image.
#pragma once

#include <QCameraDevice>
#include <QList>

#include "gui/CaptureSource.h"

namespace qd {

class CameraSource final : public CaptureSource {
  Q_OBJECT
 public:
  explicit CameraSource(const QCameraDevice& device, QObject* parent = nullptr);
  ~CameraSource() override;
  bool start() override;
  void stop() override;
  bool running() const override;
  QString name() const override;
  QCamera* camera() const { return camera_; }
  // The formats the device offers, and the one in use.
  QList<QCameraFormat> formats() const { return device_.videoFormats(); }
  // Stops, takes the format and starts again (the frames keep their handler).
  bool setFormat(const QCameraFormat& format);

 private:
  QCameraDevice device_;
  QCamera* camera_;
  QMediaCaptureSession* session_;
  QVideoSink* sink_;
};

}  // namespace qd
