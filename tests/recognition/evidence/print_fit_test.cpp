// The map of one print's lattice onto the page, fitted to its blocks' centres: it follows what
// a scan does to the lattice, and where the blocks leave a term free, it holds to a square
// lattice.

#include "print_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using orla::PointF;

// A scan of a lattice: the pixel of lattice point (u, w).
using Scan = std::function<PointF(double u, double w)>;

// A square lattice of pitch `pitch` at `degrees` to the page, scaled by `sx` along x and `sy`
// along y, and bent: moved across by `bend` pixels at 500 pitches from its origin, as the square
// of the distance.
Scan ScanOf(double pitch, double degrees, double sx = 1, double sy = 1, double bend = 0) {
  return [=](double u, double w) {
    const double a = degrees * std::numbers::pi / 180;
    const double x = pitch * (u * std::cos(a) - w * std::sin(a));
    const double y = pitch * (u * std::sin(a) + w * std::cos(a));
    const double reach = u / 500.0;
    return PointF{300 + sx * x, 200 + sy * y + bend * reach * reach};
  };
}

double Apart(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(PrintFit, FollowsWhatAScanDoesToTheLattice) {
  // Blocks on tiles 21 pitches apart over a page of 400 by 600 pitches; the fit places every
  // block, and every lattice point between them, where the scan put it, and finds a pixel's
  // lattice point again.
  struct Case {
    const char* name;
    Scan scan;
  };
  const double pitch = 4.2426;
  const Case cases[] = {
      {"turned and scaled", ScanOf(pitch * 1.01, 0.7)},
      {"longer along y than along x", ScanOf(pitch, 0.2, 1.0, 1.004)},
      {"bent by a pitch across the page", ScanOf(pitch, -0.4, 1.0, 1.0, pitch)},
  };
  for (const Case& c : cases) {
    const PointF origin = c.scan(0, 0);
    const PointF along = c.scan(1, 0);
    // The step as one block's own dots tell it: a percent off.
    orla::PrintFit fit({1.01 * (along.x - origin.x), 1.01 * (along.y - origin.y)}, 0.01, 0.003);
    for (int u = 0; u <= 400; u += 21)
      for (int w = 0; w <= 600; w += 21) fit.Add(u, w, c.scan(u, w));
    fit.SetSpread(0.02 * pitch);
    for (const auto& [u, w] : {std::pair{0.0, 0.0}, {400.0, 600.0}, {210.5, 333.0}, {17.0, 580.0}}) {
      EXPECT_LT(Apart(fit.PlaceOf(u, w), c.scan(u, w)), 0.02 * pitch) << c.name << " at " << u << ", " << w;
      const PointF back = fit.CoordinatesOf(c.scan(u, w));
      EXPECT_NEAR(back.x, u, 0.02) << c.name;
      EXPECT_NEAR(back.y, w, 0.02) << c.name;
    }
  }
}

TEST(PrintFit, ARowOfBlocksPlacesTheRowsBesideIt) {
  // Blocks along one diagonal of the lattice tell the step along it only; the step across it
  // follows from the lattice being square, though the blocks' own dots tell their pitch a percent
  // off. The fit places the next diagonal, 273 pitches away, to a tenth of a pitch, and knows it
  // knows that less well than the row it was told.
  const double pitch = 4.2426;
  const Scan scan = ScanOf(pitch, 0.3);
  const PointF origin = scan(0, 0);
  const PointF along = scan(1, 0);
  orla::PrintFit fit({1.008 * (along.x - origin.x), 1.008 * (along.y - origin.y)}, 0.01, 0.003);
  for (int k = 0; k < 20; ++k) fit.Add(21 * k, 21 * k, scan(21 * k, 21 * k));
  fit.SetSpread(0.02 * pitch);
  EXPECT_LT(Apart(fit.PlaceOf(273, -273), scan(273, -273)), 0.1 * pitch);
  EXPECT_LT(Apart(fit.PlaceOf(210, 210), scan(210, 210)), 0.02 * pitch);
  EXPECT_GT(fit.Doubt(273, -273), 3 * fit.Doubt(210, 210));
}

}  // namespace
