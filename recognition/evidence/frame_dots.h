#pragma once
// The reference dots of a block frame and where they lie on the print's lattice, in pitches
// from the block's corner (the last dot of row A): row A runs from (-11, 0) to the corner, row B
// from (3, 3) to (3, 14).

#include <array>

#include "dot_centre.h"

namespace orla {

inline constexpr int kFrameRowDots = 12;
inline constexpr int kFrameDots = 2 * kFrameRowDots;

// A reference row's dots, their centres measured to a fraction of a pixel (DotCentre).
using FrameRow = std::array<PointF, kFrameRowDots>;

struct FrameDot {
  PointF at;
  int u;  // lattice coordinates from the block's corner
  int w;
};

constexpr int kFrameRowBU = 3;
constexpr int kFrameRowBFirstW = 3;

inline std::array<FrameDot, kFrameDots> FrameDotsOf(const FrameRow& rowA, const FrameRow& rowB) {
  std::array<FrameDot, kFrameDots> dots{};
  for (int k = 0; k < kFrameRowDots; ++k) {
    dots[k] = {rowA[k], k - (kFrameRowDots - 1), 0};
    dots[kFrameRowDots + k] = {rowB[k], kFrameRowBU, kFrameRowBFirstW + k};
  }
  return dots;
}

// The mean of the frame's dots, from the corner: every block of a print has its centre this far
// from its corner, so the centres of one print's blocks lie a whole number of pitches apart.
inline constexpr double kFrameCentreU = -1.25;
inline constexpr double kFrameCentreW = 4.25;

}  // namespace orla
