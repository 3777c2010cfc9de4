// Image files as the scanner's frames: `quadrelle scan` and the "Images from folder..." source
// read PNG and JPEG files through Qt's image reader.
#pragma once

#include <string>

#include "webcam/RgbFrame.h"

class QImage;

namespace qd {

// std::runtime_error with the reader's reason when the file is missing or no image.
RgbImage readRgbImage(const std::string& path);
// Any image as RGB pixels.
RgbImage toRgbImage(const QImage& image);

}  // namespace qd
