// Canvas on a QPainter: the list bitmap, the printer page and any other paint device. The
// painter is lent for one paint; without one, drawing has nowhere to go and is skipped.
#pragma once

#include <QColor>

#include "platform/Canvas.h"

class QPainter;

namespace qd {

// Colours as the colour scheme stores them, 0x00BBGGRR, and back.
QColor toQColor(uint32_t color);
uint32_t fromQColor(const QColor& color);

class QtCanvas final : public Canvas {
 public:
  explicit QtCanvas(QPainter* painter = nullptr) : painter_(painter) {}

  void setPainter(QPainter* painter) { painter_ = painter; }
  QPainter* painter() const { return painter_; }

  void setPenColor(uint32_t color) override { pen_ = toQColor(color); }
  void setBrushColor(uint32_t color) override { brush_ = toQColor(color); }
  void setBrushStyle(BrushStyle style) override { style_ = style; }
  void setBackgroundOpaque(bool opaque) override { opaque_ = opaque; }
  void setBackgroundColor(uint32_t color) override { background_ = toQColor(color); }
  void setTextColor(uint32_t color) override { textColor_ = toQColor(color); }

  void polygon(std::span<const CanvasPoint> points) override;
  void ellipse(int x1, int y1, int x2, int y2) override;
  void rectangle(int x1, int y1, int x2, int y2) override;
  void text(int x, int y, std::string_view text) override;

 private:
  // Pen, brush and background of the painter as this canvas has them now.
  void prepareShape();

  QPainter* painter_;
  QColor pen_{Qt::black};
  QColor brush_{Qt::white};
  QColor background_{Qt::white};
  QColor textColor_{Qt::black};
  BrushStyle style_ = BrushStyle::Solid;
  bool opaque_ = false;
};

}  // namespace qd
