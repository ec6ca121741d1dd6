#pragma once
// Where a printed dot's centre lies, to a fraction of a pixel. The dot map keeps one whole pixel
// of each dot; on a 300 dpi scan a pitch is little more than four pixels, so that pixel alone
// places a block up to a quarter of a pitch off its print's lattice, as far as a second print
// may lie. The grey page still holds the dot's shape: the centre of its darkness, weighted by
// how far each pixel is darker than the cut that made it a dot, is symmetric about the dot's
// centre however the dot was blurred, and barely moves with the noise of the paper.

#include <cstdint>
#include <span>

#include "pixel_row.h"
#include "point.h"

namespace orla {

struct PointF {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointF&, const PointF&) = default;
};

// An 8-bit grey page as the dot centres read it.
struct GreyView {
  std::span<const PixelRow> rows;
  int width = 0;
  int height = 0;
};

// The centre of the dot at `at`: the darkness-weighted mean of the pixels within `radius` of it
// that are darker than `cut`, the window moved onto that mean and the mean taken again. `at`
// itself where no pixel near it is darker than `cut` (a reference dot the frame fit assumed).
PointF DotCentre(const GreyView& page, Point at, double radius, int cut);

}  // namespace orla
