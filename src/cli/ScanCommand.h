// `quadrelle scan IMAGE_U IMAGE_R IMAGE_F IMAGE_D IMAGE_L IMAGE_B [--interactive]
// [--as-scanned]`: the "Web Cam" page's recognition on six still frames.
#pragma once

#include <functional>
#include <string>

#include "cli/Command.h"
#include "webcam/RgbFrame.h"

namespace qd::cli {

// Reads an image file (PNG or JPEG) as RGB pixels; throws std::runtime_error with the reason
// when it cannot. The command line has no image decoder of its own: the program hands it one.
using ImageReader = std::function<RgbImage(const std::string& path)>;

// Without a reader the command says that this build cannot read images.
Command scanCommand(ImageReader reader);

}  // namespace qd::cli
