#include "webcam/ColorSamples.h"

#include <algorithm>
#include <cmath>

#include "cube/MathFuncs.h"

namespace qd {

namespace {

// The spread of one component over the first n samples: at least 1, so that a distance can
// always be divided by it.
template <class Get>
int spread(const std::array<HlsSample, ColorSamples::kSlots>& slots, int n, Get get) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += get(slots[i]);
  const long mean = std::lround(sum / n);
  double squares = 0;
  for (int i = 0; i < n; ++i) {
    const double d = get(slots[i]) - mean;
    squares += d * d;
  }
  return std::max(1L, std::lround(std::sqrt(squares / std::max(1, n - 1))));
}

}  // namespace

void ColorSamples::clear() {
  count_ = 0;
  slots_[0].hue = kEmptyHue;
  slots_[1].hue = kEmptyHue;
}

int ColorSamples::add(const HlsSample& sample) {
  slots_[count_ % kSlots] = sample;
  const int n = std::min(count_ + 1, kSlots);
  sigmaHue_ = spread(slots_, n, [](const HlsSample& s) { return s.hue; });
  sigmaSat_ = spread(slots_, n, [](const HlsSample& s) { return s.sat; });
  sigmaLight_ = spread(slots_, n, [](const HlsSample& s) { return s.light; });
  ++count_;
  return n;
}

double ColorSamples::distance(const HlsSample& sticker) const {
  double best = kNoSample;
  for (int i = 0; i < stored(); ++i) {
    // The circular distance for all three, as for the hue: saturation and lightness stay
    // within 0..240, where it is the plain difference unless they lie more than 120 apart.
    const double h = static_cast<double>(hueDistance(sticker.hue, slots_[i].hue)) / sigmaHue_;
    const double s = static_cast<double>(hueDistance(sticker.sat, slots_[i].sat)) / sigmaSat_;
    const double l = static_cast<double>(hueDistance(sticker.light, slots_[i].light)) / sigmaLight_;
    best = std::min(best, h * h + s * s + l * l);
  }
  return best;
}

}  // namespace qd
