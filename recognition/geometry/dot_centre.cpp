#include "dot_centre.h"

#include <algorithm>
#include <cmath>

namespace orla {
namespace {

// A dot's darkness moves its mean by less than this after the window has followed it twice.
constexpr int kWindowMoves = 2;

}  // namespace

PointF DotCentre(const GreyView& page, Point at, double radius, int cut) {
  const PointF whole{static_cast<double>(at.x), static_cast<double>(at.y)};
  PointF centre = whole;
  const double radius2 = radius * radius;
  // A pixel the dot covers a quarter of is as much the dot's as one it covers three quarters
  // of: the darkness counts from halfway between the cut and the paper around the dot, which
  // the brightest pixel of the window tells.
  int paper = cut;
  {
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = std::max(0, at.y - r); y <= std::min(page.height - 1, at.y + r); ++y) {
      const PixelRow& row = page.rows[static_cast<std::size_t>(y)];
      for (int x = std::max(0, at.x - r); x <= std::min(page.width - 1, at.x + r); ++x) {
        paper = std::max<int>(paper, row[static_cast<std::size_t>(x)]);
      }
    }
  }
  cut = (cut + paper) / 2;
  for (int move = 0; move <= kWindowMoves; ++move) {
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius)));
    const int x1 = std::min(page.width - 1, static_cast<int>(std::ceil(centre.x + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius)));
    const int y1 = std::min(page.height - 1, static_cast<int>(std::ceil(centre.y + radius)));
    double sum = 0;
    double sumX = 0;
    double sumY = 0;
    for (int y = y0; y <= y1; ++y) {
      const PixelRow& row = page.rows[static_cast<std::size_t>(y)];
      const double dy = y - centre.y;
      for (int x = x0; x <= x1; ++x) {
        const double dx = x - centre.x;
        if (dx * dx + dy * dy > radius2) continue;
        const int darkness = cut - row[static_cast<std::size_t>(x)];
        if (darkness <= 0) continue;
        sum += darkness;
        sumX += darkness * x;
        sumY += darkness * y;
      }
    }
    if (sum <= 0) return whole;
    centre = PointF{sumX / sum, sumY / sum};
  }
  return centre;
}

}  // namespace orla
