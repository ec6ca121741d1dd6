// The steps of a print's lattice from where its blocks lie, when their own rows tell the pitch a
// percent off and the blocks lie a hundred pitches apart or more.

#include "lattice_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "seeded_random.h"

namespace {

using orla::PointF;

PointF Turned(PointF v, double degrees, double scale = 1) {
  const double a = degrees * std::numbers::pi / 180;
  return {scale * (v.x * std::cos(a) - v.y * std::sin(a)), scale * (v.x * std::sin(a) + v.y * std::cos(a))};
}

TEST(PhaseSteps, FindsTheStepsOfBlocksFarApartFromAGuessAPercentOff) {
  struct Case {
    const char* name;
    PointF u;  // the print's step along u
  };
  const Case cases[] = {
      {"300 dpi, rows at 45 degrees", Turned({3, 3}, 0.3)},
      {"300 dpi, rows along the axes", Turned({0, -4.2426}, -0.6)},
      {"600 dpi, rows at 45 degrees, scaled", Turned({-6, 6}, 1.0, 1.01)},
  };
  for (const Case& c : cases) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
      // A single copy: twenty blocks on tiles chosen at random over a page of 550 by 800
      // pitches at 300 dpi, and as many pitches at 600.
      orla::pattern::SeededRandom random(seed);
      const PointF w{-c.u.y, c.u.x};
      std::vector<PointF> centres;
      for (int k = 0; k < 20; ++k) {
        const double u = 21.0 * random.Below(26);
        const double v = 21.0 * random.Below(38);
        centres.push_back({500 + u * c.u.x + v * w.x, 400 + u * c.u.y + v * w.y});
      }
      // The blocks' own rows: eight tenths of a percent long and a fifth of a degree off.
      const PointF guessU = Turned(c.u, 0.2, 1.008);
      const orla::LatticeSteps steps = orla::PhaseSteps(centres, {guessU, {-guessU.y, guessU.x}}, 0.02, 0.0087);
      const double pitch = std::hypot(c.u.x, c.u.y);
      EXPECT_LT(std::hypot(steps.u.x - c.u.x, steps.u.y - c.u.y), 2e-4 * pitch) << c.name << ", seed " << seed;
      EXPECT_LT(std::hypot(steps.w.x - w.x, steps.w.y - w.y), 2e-4 * pitch) << c.name << ", seed " << seed;
    }
  }
}

TEST(PhaseSteps, FindsTheFirstCentresPrintAmongAnothersBlocks) {
  // A photocopy's two prints overlap, one half a pitch off the other along both rows: the
  // neighbours of a block are as many of the other print as of its own. Their phases, taken
  // all together, cancel; from the first centre's, its own print's agree.
  const PointF u = Turned({3, 3}, 0.2);
  const PointF w{-u.y, u.x};
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    orla::pattern::SeededRandom random(seed);
    std::vector<PointF> centres;
    for (int k = 0; k < 16; ++k) {
      const double a = 21.0 * random.Below(8) + (k % 2 == 0 ? 0.0 : 0.5);
      const double b = 21.0 * random.Below(8) + (k % 2 == 0 ? 0.0 : 0.5);
      centres.push_back({500 + a * u.x + b * w.x, 400 + a * u.y + b * w.y});
    }
    const PointF guessU = Turned(u, -0.15, 0.993);
    const orla::LatticeSteps steps = orla::PhaseSteps(centres, {guessU, {-guessU.y, guessU.x}}, 0.02, 0.0061);
    EXPECT_LT(std::hypot(steps.u.x - u.x, steps.u.y - u.y), 1e-3 * std::hypot(u.x, u.y)) << "seed " << seed;
  }
}

}  // namespace
