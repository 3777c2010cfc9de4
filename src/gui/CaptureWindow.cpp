#include "gui/CaptureWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "gui/QtCanvas.h"
#include "webcam/Scanner.h"

namespace qd {

namespace {
constexpr int kStartWidth = 320;
constexpr int kStartHeight = 240;
}  // namespace

CaptureWindow::CaptureWindow(Scanner& scanner, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      scanner_(scanner),
      bitmap_(kStartWidth, kStartHeight, QImage::Format_RGB888),
      menu_(new QMenu(this)) {
  setWindowTitle(QStringLiteral("Webcam"));
  bitmap_.fill(Qt::white);
  setFixedSize(bitmap_.size());
  setFocusPolicy(Qt::StrongFocus);
  menu_->addAction(QStringLiteral("Red Sample"), this, [this] {
    scanner_.requestSample(SampleColor::kRed, samplePoint_.x(), samplePoint_.y());
  });
  menu_->addAction(QStringLiteral("Orange Sample"), this, [this] {
    scanner_.requestSample(SampleColor::kOrange, samplePoint_.x(), samplePoint_.y());
  });
}

void CaptureWindow::handleFrame(const QImage& frame) {
  // The measurement reads the frame as delivered; the overlay goes on the copy that is shown.
  const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
  frame_ = rgb;
  bitmap_ = rgb.copy();
  {
    QPainter painter(&bitmap_);
    // The advice lines fit a small frame as well as a large one.
    QFont font = painter.font();
    font.setPixelSize(std::clamp(bitmap_.width() / 40, 8, 16));
    painter.setFont(font);
    QtCanvas canvas(&painter);
    const RgbFrameView view{rgb.constBits(), rgb.width(), rgb.height(),
                            static_cast<int>(rgb.bytesPerLine())};
    scanner_.SampleGrabberBuffer(view, canvas);
  }
  if (size() != bitmap_.size()) setFixedSize(bitmap_.size());
  update();
}

void CaptureWindow::measureAgain() {
  if (frame_.isNull()) return;
  const QImage frame = frame_;
  handleFrame(frame);
}

void CaptureWindow::clearFrame() {
  frame_ = QImage();
  bitmap_.fill(Qt::white);
  update();
}

void CaptureWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, bitmap_);
}

void CaptureWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  samplePoint_ = event->position().toPoint();
  menu_->popup(event->globalPosition().toPoint());
}

void CaptureWindow::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (event->key() == Qt::Key_X)
    scanner_.gridKey('X', ctrl);
  else if (event->key() == Qt::Key_Y)
    scanner_.gridKey('Y', ctrl);
  else
    QWidget::keyPressEvent(event);
}

void CaptureWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (onClosed) onClosed();
}

}  // namespace qd
