/*
 * Reads a picture with Qt and hands it on as packed RGB rows, turning a failed read into an
 * exception.
 */
#include "gui/ImageFile.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstring>
#include <stdexcept>

namespace qd {

RgbImage toRgbImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  RgbImage out(rgb.width(), rgb.height());
  // QImage pads scan lines to a multiple of four bytes, so rows are copied singly: 5 pixels are 15
  // bytes in a 16 byte line.
  for (int y = 0; y < rgb.height(); ++y)
    std::memcpy(out.pixel(0, y), rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3);
  return out;
}

RgbImage readRgbImage(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  // The camera's orientation tag turns the picture as the user took it.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error(reader.errorString().toStdString());
  return toRgbImage(image);
}

}  // namespace qd
