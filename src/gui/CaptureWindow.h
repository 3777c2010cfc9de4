// The "Webcam" window: the latest frame with the scanner's overlay. It runs every frame through
// the scanner's frame handler, takes the right-button samples and the grid keys "X" and "Y".
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QMenu;

namespace qd {

class Scanner;

class CaptureWindow final : public QWidget {
  Q_OBJECT
 public:
  CaptureWindow(Scanner& scanner, QWidget* parent = nullptr);

  // A frame from the capture source: measured, drawn over, shown; the window takes its size.
  void handleFrame(const QImage& frame);
  // Measures the last frame again (the current face changed; a still picture sends no other).
  void measureAgain();
  // Fills the frame white (a device is being chosen).
  void clearFrame();
  const QImage& bitmap() const { return bitmap_; }
  QMenu* sampleMenu() const { return menu_; }

  // The user closed the window.
  std::function<void()> onClosed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Scanner& scanner_;
  QImage frame_;  // the last frame as it came, without the overlay
  QImage bitmap_;
  QMenu* menu_;
  QPoint samplePoint_;
};

}  // namespace qd
