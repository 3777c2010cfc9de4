// The "Web Cam" page: the capture device box and its two dialogs, the face buttons with the
// turn pictures, "Scan" and "Solve Scanned Cube", the mode, the hue thresholds, the value shown
// on the frame, the red/orange split, the scan preview and the samples. The recognition is the
// Scanner's; the frames come from a camera or from a folder of images.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qd {

class CaptureSource;
class CaptureWindow;
class MainControl;
class Scanner;
class Ui;

// A turn picture, drawn in code; hidden while it blinks off.
class TurnPictureBox final : public QWidget {
  Q_OBJECT
 public:
  TurnPictureBox(int face, QWidget* parent);
  void setShown(bool shown);
  bool shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int face_;
  bool shown_ = true;
};

// The scanned stickers in the scanner's colours.
class ScanPreviewBox final : public QWidget {
  Q_OBJECT
 public:
  ScanPreviewBox(const Scanner& scanner, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Scanner& scanner_;
};

class WebCamView final : public QWidget {
  Q_OBJECT
 public:
  static constexpr char kFolderEntry[] = "Images from folder...";
  static constexpr char kNoDevice[] = "No device found - connect device prior to program start!";

  WebCamView(MainControl& control, Ui& ui, QWidget* parent);
  ~WebCamView() override;

  // Chooses entry `index` of the device box as the user does (33882 comes here too).
  void selectDevice(int index);
  // Closing the "Webcam" window: the stream stops, no device is chosen.
  void closeCapture();
  // The window shows a running stream (the main window then refuses to close).
  bool captureRunning() const;

  // Enables, checks and captions every control from the scanner's state.
  void updateControls();

  // Asks for the folder of "Images from folder..."; a folder dialog unless a test says otherwise.
  std::function<QString()> chooseFolder;

  QComboBox* deviceBox() const { return devices_; }
  QPushButton* configButton() const { return config_; }
  QPushButton* formatButton() const { return format_; }
  QPushButton* scanButton() const { return scan_; }
  QPushButton* transferButton() const { return transfer_; }
  QPushButton* virtualSolverButton() const { return virtualSolver_; }
  QRadioButton* faceButton(int face) const { return faces_[face]; }
  TurnPictureBox* turnPicture(int face) const { return pictures_[face]; }
  QRadioButton* modeButton(bool automatic) const { return automatic ? automatic_ : interactive_; }
  QLineEdit* thresholdEdit(int index) const { return thresholds_[index]; }
  QGroupBox* distanceGroup() const { return distance_; }
  QGroupBox* previewGroup() const { return preview_; }
  QGroupBox* samplesGroup() const { return samples_; }
  QLabel* noDeviceLabel() const { return noDevice_; }
  CaptureWindow* captureWindow() const { return window_; }
  CaptureSource* captureSource() const { return source_.get(); }

 private:
  void run(const std::function<void()>& command);
  void setCaptureButtons(bool enabled);
  void showConfiguration();
  void showFormats();
  void failDevice(const QString& reason);

  MainControl& control_;
  Scanner& scanner_;
  Ui& ui_;
  int cameraCount_ = 0;
  QComboBox* devices_ = nullptr;
  QLabel* noDevice_ = nullptr;
  QPushButton* config_ = nullptr;
  QPushButton* format_ = nullptr;
  std::array<QRadioButton*, 6> faces_{};
  std::array<TurnPictureBox*, 6> pictures_{};
  QPushButton* scan_ = nullptr;
  QPushButton* transfer_ = nullptr;
  QPushButton* virtualSolver_ = nullptr;
  QRadioButton* interactive_ = nullptr;
  QRadioButton* automatic_ = nullptr;
  std::array<QLineEdit*, 4> thresholds_{};
  QGroupBox* shown_ = nullptr;
  QGroupBox* distance_ = nullptr;
  QGroupBox* preview_ = nullptr;
  ScanPreviewBox* previewBox_ = nullptr;
  QGroupBox* samples_ = nullptr;
  QLabel* red_ = nullptr;
  QLabel* orange_ = nullptr;
  CaptureWindow* window_ = nullptr;
  std::unique_ptr<CaptureSource> source_;
  bool captureEnabled_ = false;
};

}  // namespace qd
