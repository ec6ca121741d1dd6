#include "lattice_phase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orla {
namespace {

// How finely the search steps, per width of the agreement's peak: a quarter of it.
constexpr double kStepsPerPeak = 4.0;
constexpr int kMostStepsEachWay = 48;
constexpr int kRefinements = 4;
// The kernel's sharpness: broad enough on the coarse grid that a centre in phase anywhere
// between its points counts, then about a tenth of a pitch wide: the blocks of a print laid on
// whole pixels lie a tenth of a pitch about their places, another print a quarter or more.
constexpr double kBroad = 1.0;
constexpr double kSharp = 3.0;

// The steps of the square lattice whose step along u is `u`, w turned from it by `side`.
LatticeSteps SquareOf(PointF u, double side) { return {u, {-side * u.y, side * u.x}}; }

PointF Turned(PointF v, double scale, double angle) {
  const double c = std::cos(angle) * scale;
  const double s = std::sin(angle) * scale;
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// How well the centres lie on the lattice of `steps` through the first of them: each centre
// counts by how near its lattice coordinates come to whole numbers, as a von Mises kernel of
// sharpness `sharpness` on either coordinate. Centres of another print a fraction of a pitch off
// count for little, however many: the phases of a print's neighbours agree with its own, where
// a mean of every phase would let two prints' blocks cancel.
double Agreement(std::span<const PointF> centres, const LatticeSteps& steps, double sharpness) {
  const double det = steps.u.x * steps.w.y - steps.w.x * steps.u.y;
  const PointF origin = centres.front();
  double sum = 0;
  for (const PointF& c : centres) {
    const double x = c.x - origin.x;
    const double y = c.y - origin.y;
    const double u = 2 * std::numbers::pi * (x * steps.w.y - steps.w.x * y) / det;
    const double w = 2 * std::numbers::pi * (steps.u.x * y - steps.u.y * x) / det;
    sum += std::exp(sharpness * (std::cos(u) + std::cos(w) - 2));
  }
  return sum;
}

}  // namespace

LatticeSteps PhaseSteps(std::span<const PointF> centres, const LatticeSteps& guess, double lengthShare, double turn) {
  const double side = guess.u.x * guess.w.y - guess.u.y * guess.w.x >= 0 ? 1.0 : -1.0;
  const double pitch = std::hypot(guess.u.x, guess.u.y);
  if (centres.size() < 2 || pitch <= 0) return SquareOf(guess.u, side);
  double reach = 1;
  for (const PointF& c : centres)
    reach = std::max(reach, std::hypot(c.x - centres.front().x, c.y - centres.front().y) / pitch);
  // The peak is about one cycle over the centres' reach wide: 1 / reach of the step's length,
  // in share of it and in radians alike.
  const double step = 1.0 / (reach * kStepsPerPeak);
  const int lengthSteps = std::min(kMostStepsEachWay, static_cast<int>(std::ceil(lengthShare / step)));
  const int turnSteps = std::min(kMostStepsEachWay, static_cast<int>(std::ceil(turn / step)));
  double ls = lengthSteps > 0 ? lengthShare / lengthSteps : 0;
  double ts = turnSteps > 0 ? turn / turnSteps : 0;
  double bestScale = 1;
  double bestAngle = 0;
  double best = -1;
  double sharpness = kBroad;
  const auto tryAt = [&](double scale, double angle) {
    const double a = Agreement(centres, SquareOf(Turned(guess.u, scale, angle), side), sharpness);
    if (a > best) {
      best = a;
      bestScale = scale;
      bestAngle = angle;
    }
  };
  for (int i = -lengthSteps; i <= lengthSteps; ++i)
    for (int j = -turnSteps; j <= turnSteps; ++j) tryAt(1 + i * ls, j * ts);
  // Finer about the best, a quarter of the step each time, and sharper, so that the centres
  // in phase with the first settle the steps.
  for (int r = 0; r < kRefinements; ++r) {
    ls /= 4;
    ts /= 4;
    sharpness = kSharp;
    best = Agreement(centres, SquareOf(Turned(guess.u, bestScale, bestAngle), side), sharpness);
    const double s0 = bestScale;
    const double a0 = bestAngle;
    for (int i = -4; i <= 4; ++i)
      for (int j = -4; j <= 4; ++j) tryAt(s0 + i * ls, a0 + j * ts);
  }
  return SquareOf(Turned(guess.u, bestScale, bestAngle), side);
}

}  // namespace orla
