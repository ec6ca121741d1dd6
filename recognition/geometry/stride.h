#pragma once
// A move by a fixed distance along a direction given in whole pixels, rounded as every
// prediction of the reader rounds. A row is followed by the same move from each dot to the
// next, so the move is worked out once: the same sums in the same order as at each step.

#include <cmath>

#include "point.h"

namespace orla {

class Stride {
 public:
  Stride(Point direction, double distance) : null_(direction.x == 0 && direction.y == 0) {
    if (null_) return;
    const double length = std::sqrt(static_cast<double>(direction.x) * direction.x +
                                    static_cast<double>(direction.y) * direction.y);
    dx_ = static_cast<double>(direction.x) * distance / length;
    dy_ = static_cast<double>(direction.y) * distance / length;
  }

  // `from` moved; (-1, -1) for a null direction.
  Point From(Point from) const {
    if (null_) return Point{-1, -1};
    // The bias is 0.3, not 0.5, on purpose: every prediction of the reader rounds this way.
    return Point{static_cast<std::int32_t>(static_cast<double>(from.x) + dx_ + 0.3),
                 static_cast<std::int32_t>(static_cast<double>(from.y) + dy_ + 0.3)};
  }

 private:
  bool null_;
  double dx_ = 0.0;
  double dy_ = 0.0;
};

}  // namespace orla
