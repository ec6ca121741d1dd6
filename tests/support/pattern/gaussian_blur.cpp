/*
 * Blurs a grey page with one normalised Gaussian kernel. The kernel runs along x into a buffer of
 * doubles, then along y from that buffer, clamping reads to the edge pixels and rounding only the
 * final value to a byte.
 */
#include "gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orla::pattern {

GreyPage GaussianBlur(const GreyPage& page, double sigma) {
  // Written as !(sigma > 0), so a NaN sigma also returns the page unchanged.
  if (!(sigma > 0) || page.empty()) return page;
  // The kernel reaches ceil(3 sigma) pixels each way: sigma 0.5 gives 5 taps, and sigma 1.5 gives
  // 11.
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0;
  for (int k = -radius; k <= radius; ++k) {
    const double weight = std::exp(-k * k / (2 * sigma * sigma));
    kernel[static_cast<std::size_t>(k + radius)] = weight;
    sum += weight;
  }
  for (double& weight : kernel) weight /= sum;

  const auto index = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(x);
  };
  std::vector<double> along(page.pixels.size());
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      double value = 0;
      for (int k = -radius; k <= radius; ++k)
        value += kernel[static_cast<std::size_t>(k + radius)] * page.at(std::clamp(x + k, 0, page.width - 1), y);
      along[index(x, y)] = value;
    }
  GreyPage blurred = page;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      double value = 0;
      for (int k = -radius; k <= radius; ++k)
        value += kernel[static_cast<std::size_t>(k + radius)] * along[index(x, std::clamp(y + k, 0, page.height - 1))];
      blurred.at(x, y) = static_cast<std::uint8_t>(std::clamp<long>(std::lround(value), 0, 255));
    }
  return blurred;
}

}  // namespace orla::pattern
