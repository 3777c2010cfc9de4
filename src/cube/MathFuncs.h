// Small numeric helpers: binomial coefficients for the combination coordinates, and the colour
// arithmetic the web-cam recognition uses.
#pragma once

#include <cstdint>

namespace qd {

int32_t binomial(int32_t n, int32_t k);
// r, g, b 0..255 -> hue 0..239, saturation and lightness 0..240.
void rgbToHls(int r, int g, int b, int& hue, int& saturation, int& lightness);
// Distance of two hues on the 240-step circle, 0..120.
int hueDistance(int h1, int h2);
// Sorts array[0..high] ascending in place; nothing happens for high < 0.
void sortAscending(int32_t* array, int high);

}  // namespace qd
