#pragma once
// Block frames laid out by hand on a lattice: the reference rows a block at a lattice offset
// shows, for tests of what the recognizer does with where a reading lies.

#include <cmath>

#include "point.h"
#include "print_lattice.h"

namespace orla::test {

struct Frame {
  // The dots' centres, as measured on the grey page.
  PrintLattice::ReferenceRow rowA{};
  PrintLattice::ReferenceRow rowB{};

  // The rows as the frame fit gives them: each dot's centre pixel.
  std::array<Point, 12> PixelRowA() const { return Pixels(rowA); }
  std::array<Point, 12> PixelRowB() const { return Pixels(rowB); }

 private:
  static std::array<Point, 12> Pixels(const PrintLattice::ReferenceRow& row) {
    std::array<Point, 12> pixels{};
    for (std::size_t k = 0; k < row.size(); ++k) {
      pixels[k] = Point{static_cast<int>(std::floor(row[k].x + 0.5)), static_cast<int>(std::floor(row[k].y + 0.5))};
    }
    return pixels;
  }
};

// A lattice of pitch vector (ux, uy), w a quarter turn from u towards y, with its (0, 0) at
// (originX, originY).
struct TestLattice {
  double originX = 400;
  double originY = 300;
  double ux = 6;
  double uy = 6;

  // The centre of the dot at lattice point (u, w).
  PointF At(double u, double w) const { return PointF{originX + u * ux - w * uy, originY + u * uy + w * ux}; }
  // The frame of the block whose corner (the last dot of row A) lies at (u, w).
  Frame FrameAt(double u, double w) const {
    Frame f;
    for (int k = 0; k < 12; ++k) {
      f.rowA[static_cast<std::size_t>(k)] = At(u + k - 11, w);
      f.rowB[static_cast<std::size_t>(k)] = At(u + 3, w + 3 + k);
    }
    return f;
  }
};

}  // namespace orla::test
