// The red and orange samples of the Interactive mode: the hue, saturation and lightness of
// squares the user marked with the right button, nine at most per colour (the oldest is
// overwritten), and how far a sticker lies from them.
#pragma once

#include <array>

namespace qd {

struct HlsSample {
  int hue = 0;
  int sat = 0;
  int light = 0;
};

class ColorSamples {
 public:
  static constexpr int kSlots = 9;
  static constexpr int kEmptyHue = 9999;
  static constexpr double kNoSample = 999999;

  ColorSamples() { clear(); }
  // No samples; the first two slots marked empty.
  void clear();
  // Stores the sample in slot count mod 9 and recomputes the spreads; returns the number of
  // samples now stored (at most 9).
  int add(const HlsSample& sample);
  // Samples taken since the last clear (may exceed nine).
  int count() const { return count_; }
  int stored() const { return count_ < kSlots ? count_ : kSlots; }
  // The smallest normalised squared distance to a stored sample; kNoSample without samples.
  double distance(const HlsSample& sticker) const;

  const HlsSample& slot(int i) const { return slots_[i]; }
  int sigmaHue() const { return sigmaHue_; }
  int sigmaSat() const { return sigmaSat_; }
  int sigmaLight() const { return sigmaLight_; }

 private:
  std::array<HlsSample, kSlots> slots_{};
  int count_ = 0;
  int sigmaHue_ = 1;
  int sigmaSat_ = 1;
  int sigmaLight_ = 1;
};

}  // namespace qd
