#include "gui/EditorCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace qd {

namespace {

// The cursors are drawn here rather than shipped as images: a paint bucket tipping paint out
// of its lower-left lip ("Eimer"), and a colour picker whose tip is the lower-left corner
// ("Pipette"). The hot spot is where the paint lands. Both are 32 x 32 pixels on a transparent
// ground.
QCursor drawnCursor(int hotX, int hotY, const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  p.end();
  return QCursor(pixmap, hotX, hotY);
}

}  // namespace

QCursor bucketCursor() {
  return drawnCursor(3, 28, [](QPainter& p) {
    p.translate(17, 15);
    p.rotate(-35);
    QPainterPath bucket;
    bucket.moveTo(-8, -6);
    bucket.lineTo(8, -6);
    bucket.lineTo(6, 9);
    bucket.lineTo(-6, 9);
    bucket.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawPath(bucket);
    p.drawArc(QRectF(-7, -14, 14, 14), 0, 180 * 16);  // the handle
    p.resetTransform();
    p.setBrush(QColor(30, 90, 220));
    p.setPen(QPen(Qt::black, 1));
    QPainterPath drip;
    drip.moveTo(9, 10);
    drip.cubicTo(3, 14, 1, 22, 3, 28);
    drip.cubicTo(6, 26, 8, 18, 11, 13);
    drip.closeSubpath();
    p.drawPath(drip);
  });
}

QCursor pipetteCursor() {
  return drawnCursor(2, 29, [](QPainter& p) {
    p.translate(2, 29);
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, -2.5, 22, 5));        // the glass tube
    p.drawLine(QPointF(0, 0), QPointF(4, 0));  // the tip
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(25, -5, 11, 10));  // the rubber bulb
  });
}

}  // namespace qd
