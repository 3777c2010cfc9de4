/*
 * Plain arithmetic without shared state. Hues lie on a circle of 240 steps, so the conversion
 * wraps negative values and the distance takes the shorter way round.
 */
#include "cube/MathFuncs.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace qd {

int32_t binomial(int32_t n, int32_t k) {
  if (n < k) return 0;
  if (k > n / 2) k = n - k;
  int32_t result = 1;
  for (int32_t i = 1; i <= k; ++i) {
    // Multiplying first keeps the division exact, since each step yields a binomial coefficient:
    // for 5 over 2, 1 * 5 / 1 = 5, then 5 * 4 / 2 = 10.
    result = result * n / i;
    --n;
  }
  return result;
}

// Round half to even, as the colour code's callers expect from a banker's rounding.
static int roundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

void rgbToHls(int r, int g, int b, int& hue, int& saturation, int& lightness) {
  int max = r, which = 0;
  if (g > max) {
    max = g;
    which = 1;
  }
  if (b > max) {
    max = b;
    which = 2;
  }
  int min = r;
  if (g < min) min = g;
  if (b < min) min = b;

  double h = 0;
  if (max != min) {
    const double d = max - min;
    if (which == 0)
      h = (g - b) / d;
    else if (which == 1)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
  }
  hue = roundEven(h * 40);
  // Red with more blue than green comes out negative: (255, 0, 255) gives -40, which wraps to 200.
  if (hue < 0) hue += 240;
  if (hue >= 240) hue -= 240;
  lightness = roundEven(((max + min) / 2.0) * 240 / 255);
  // Black would divide by zero here.
  saturation = max == 0 ? 0 : roundEven(static_cast<double>(max - min) / (max + min) * 240);
}

int hueDistance(int h1, int h2) {
  const int d = std::abs(h1 - h2);
  return d < 240 - d ? d : 240 - d;
}

void sortAscending(int32_t* array, int high) {
  for (int pass = 0; pass <= high; ++pass)
    for (int i = 0; i < high; ++i)
      if (array[i + 1] < array[i]) std::swap(array[i], array[i + 1]);
}

}  // namespace qd
