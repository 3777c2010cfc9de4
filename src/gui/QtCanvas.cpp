#include "gui/QtCanvas.h"

#include <QPainter>
#include <QPolygon>
#include <QString>
#include <vector>

namespace qd {

QColor toQColor(uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

uint32_t fromQColor(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

namespace {

Qt::BrushStyle qtStyle(BrushStyle style) {
  switch (style) {
    case BrushStyle::DiagCross:
      return Qt::DiagCrossPattern;
    case BrushStyle::BDiagonal:
      return Qt::BDiagPattern;
    case BrushStyle::Solid:
      break;
  }
  return Qt::SolidPattern;
}

// The box (x1, y1)-(x2, y2) excludes its right and bottom edge, as the picture code counts.
QRect boxOf(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }

}  // namespace

void QtCanvas::prepareShape() {
  QPen pen(pen_);
  pen.setWidth(0);  // one device pixel, also on a printer page
  painter_->setPen(pen);
  painter_->setBrush(QBrush(brush_, qtStyle(style_)));
  // Hatch gaps take the background colour only in opaque mode.
  painter_->setBackgroundMode(opaque_ ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_->setBackground(QBrush(background_));
}

void QtCanvas::polygon(std::span<const CanvasPoint> points) {
  if (!painter_ || points.empty()) return;
  prepareShape();
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(points.size()));
  for (const CanvasPoint& p : points) poly << QPoint(p.x, p.y);
  painter_->drawPolygon(poly);
}

void QtCanvas::ellipse(int x1, int y1, int x2, int y2) {
  if (!painter_) return;
  prepareShape();
  painter_->drawEllipse(boxOf(x1, y1, x2, y2));
}

void QtCanvas::rectangle(int x1, int y1, int x2, int y2) {
  if (!painter_) return;
  prepareShape();
  painter_->drawRect(boxOf(x1, y1, x2, y2));
}

void QtCanvas::text(int x, int y, std::string_view text) {
  if (!painter_) return;
  painter_->setPen(textColor_);
  painter_->setBackgroundMode(Qt::TransparentMode);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics = painter_->fontMetrics();
  painter_->drawText(QPoint(x, y + metrics.ascent()), s);
}

}  // namespace qd
