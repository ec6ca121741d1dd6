#pragma once
// Breadth-first fill of one 8-connected dark component (value 0) of a raster of byte rows.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "point.h"

namespace orla {

// A fill stops at this many pixels; larger components are never dots.
inline constexpr int kFloodFillLimit = 5000;
using FillList = std::array<Point, kFloodFillLimit + 10>;

struct ComponentExtent {
  int count = 0;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
};

// Fills from the seed, setting each visited pixel to 255 and listing it in `fill`. The
// caller sets the extent's box to the seed beforehand. 1 when the component was filled
// completely, 0 when the fill stopped at the limit.
int FloodFillComponent(FillList& fill, int seedX, int seedY, std::span<std::uint8_t* const> rows, int width,
                       int height, ComponentExtent& extent);

// The eight neighbours of a pixel in the order a fill takes them: from up through left, down
// and right.
inline constexpr std::array<Point, 8> kFillNeighbours{
    {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};

// The fill itself, over any raster: `free(x, y)` tells which neighbours of the filled pixel
// (x, y) lie inside the raster, are dark and were not filled yet (bit i for neighbour i of
// kFillNeighbours), and `mark(x, y)` marks a pixel filled. Filling one neighbour changes what
// holds for none of the other seven, so asking once for all eight takes the same pixels in the
// same order as asking before each. The seed is marked by `mark`. The result and the extent
// are those of FloodFillComponent.
template <typename Free, typename Mark>
int FillComponent(FillList& fill, int seedX, int seedY, ComponentExtent& extent, Free free, Mark mark) {
  int count = 0;
  fill[count++] = Point{seedX, seedY};
  mark(seedX, seedY);
  extent.count = count;
  for (int head = 0; head < count; ++head) {
    const Point p = fill[head];
    for (unsigned bits = free(p.x, p.y); bits != 0; bits &= bits - 1) {
      const Point d = kFillNeighbours[static_cast<std::size_t>(std::countr_zero(bits))];
      const int nx = p.x + d.x;
      const int ny = p.y + d.y;
      mark(nx, ny);
      fill[count++] = Point{nx, ny};
      extent.minX = std::min(extent.minX, nx);
      extent.maxX = std::max(extent.maxX, nx);
      extent.minY = std::min(extent.minY, ny);
      extent.maxY = std::max(extent.maxY, ny);
      if (count >= kFloodFillLimit) {
        extent.count = count;
        return 0;
      }
    }
  }
  extent.count = count;
  return 1;
}

// The free neighbours of (x, y), one `take`-style test each: `open(x, y)` is true when the
// pixel lies inside the raster, is dark and was not filled yet.
template <typename Open>
unsigned FreeNeighbours(int x, int y, Open open) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < kFillNeighbours.size(); ++i) {
    if (open(x + kFillNeighbours[i].x, y + kFillNeighbours[i].y)) bits |= 1u << i;
  }
  return bits;
}

}  // namespace orla
