// The two dialogs of the capture device. For a camera they are built from what Qt exposes of
// it: exposure and white balance where the camera offers them, and its list of formats. For a
// folder of images: whether the images advance by a timer, and the images themselves.
#pragma once

#include <QCameraFormat>
#include <QDialog>

class QCamera;
class QCheckBox;
class QComboBox;
class QSpinBox;

namespace qd {

class CameraSource;
class FolderSource;

// "Capture Device Configuration" of a camera: changes apply at once.
class CameraSettingsDialog final : public QDialog {
  Q_OBJECT
 public:
  CameraSettingsDialog(QCamera& camera, QWidget* parent);
};

// "Capture Format" of a camera: one of its formats.
class CameraFormatDialog final : public QDialog {
  Q_OBJECT
 public:
  CameraFormatDialog(CameraSource& camera, QWidget* parent);
  QCameraFormat chosen() const;

 private:
  CameraSource& camera_;
  QComboBox* formats_;
};

// "Capture Device Configuration" of a folder: whether the images advance by themselves.
class FolderSettingsDialog final : public QDialog {
  Q_OBJECT
 public:
  FolderSettingsDialog(FolderSource& folder, QWidget* parent);
  QCheckBox* timedBox() const { return timed_; }
  QSpinBox* intervalBox() const { return interval_; }

 private:
  QCheckBox* timed_;
  QSpinBox* interval_;
};

class FolderFormatDialog final : public QDialog {
  Q_OBJECT
 public:
  FolderFormatDialog(FolderSource& folder, QWidget* parent);
};

}  // namespace qd
