/*
 * Fills one dark component directly on the byte rows, painting each taken pixel 255 so later
 * neighbour tests skip it; rows beyond the table are never read.
 */
#include "flood_fill.h"

namespace orla {

int FloodFillComponent(FillList& fill, int seedX, int seedY, std::span<std::uint8_t* const> rows, int width,
                       int height, ComponentExtent& extent) {
  height = std::min<int>(height, static_cast<int>(rows.size()));
  auto open = [&](int x, int y) { return x >= 0 && x < width && y >= 0 && y < height && rows[y][x] == 0; };
  auto free = [&](int x, int y) { return FreeNeighbours(x, y, open); };
  auto mark = [&](int x, int y) { rows[y][x] = 255; };
  return FillComponent(fill, seedX, seedY, extent, free, mark);
}

}  // namespace orla
