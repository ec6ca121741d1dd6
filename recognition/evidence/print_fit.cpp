#include "print_fit.h"

#include <algorithm>
#include <cmath>

#include "small_matrix.h"

namespace orla {
namespace {

// The bend is written in the lattice's coordinates over this many pitches, about a page's side
// at 300 dots per inch, so that its terms weigh alike with the others.
constexpr double kBendReach = 512.0;
// How far a scan takes the lattice from square, per pitch: a tenth of a percent.
constexpr double kSquareness = 0.001;
// How far a scan bends the lattice over kBendReach pitches: a quarter of a pitch, a pixel at
// 300 dots per inch. Held there, a bend cannot stand in for a scale that blocks along one line
// leave loose; blocks over the page that show more bend outweigh it.
constexpr double kBendDoubt = 0.25;
// The spread of a block's centre before the page has told it: a twentieth of a pitch.
constexpr double kFirstSpread = 0.05;
// The least spread the fit trusts a block to: below it the blocks outweigh the scan's rules
// alone, and the sums stay well conditioned.
constexpr double kLeastSpread = 0.005;

constexpr std::size_t kX0 = 0, kXU = 1, kXW = 2, kY0 = 6, kYU = 7, kYW = 8;

}  // namespace

PrintFit::Terms PrintFit::TermsOf(double u, double w) {
  const double s = u / kBendReach;
  const double t = w / kBendReach;
  return {1.0, u, w, s * s, s * t, t * t};
}

PrintFit::PrintFit(PointF step, double lengthDoubt, double turnDoubt) {
  const double pitch = std::hypot(step.x, step.y);
  heldStep_ = step;
  const auto weight = [&](double doubt) { return 1.0 / std::max(doubt * doubt, 1e-12); };
  lengthWeight_ = weight(lengthDoubt * pitch);
  turnWeight_ = weight(turnDoubt * pitch);
  squareWeight_ = weight(kSquareness * pitch);
  bendWeight_ = weight(kBendDoubt * pitch);
  spread_ = kFirstSpread * pitch;
  fit_[kXU] = step.x;
  fit_[kYU] = step.y;
  fit_[kXW] = -step.y;
  fit_[kYW] = step.x;
}

void PrintFit::Add(int u, int w, PointF centre) {
  const Terms q = TermsOf(u, w);
  for (int i = 0; i < kTerms; ++i) {
    for (int j = 0; j < kTerms; ++j) design_[i][j] += q[i] * q[j];
    sumX_[i] += q[i] * centre.x;
    sumY_[i] += q[i] * centre.y;
  }
  ++blocks_;
  Solve();
}

void PrintFit::SetSpread(double pixels) {
  spread_ = std::max(pixels, kLeastSpread * Pitch());
  Solve();
}

void PrintFit::Solve() {
  if (blocks_ == 0) return;
  // The blocks' normal equations for x and for y side by side, each block weighed by the
  // spread, and the scan's rules as observations more: the step along u near the one held,
  // the lattice square (wx + uy = 0, wy - ux = 0), the bend small.
  SquareMatrix<kParameters> normal{};
  std::array<double, kParameters> right{};
  const double data = 1.0 / (spread_ * spread_);
  for (std::size_t i = 0; i < kTerms; ++i) {
    for (std::size_t j = 0; j < kTerms; ++j) normal[i][j] = normal[kTerms + i][kTerms + j] = data * design_[i][j];
    right[i] = data * sumX_[i];
    right[kTerms + i] = data * sumY_[i];
  }
  // The held step as two observations: its length along it, its direction across it.
  const double pitch = std::hypot(heldStep_.x, heldStep_.y);
  const PointF along{heldStep_.x / pitch, heldStep_.y / pitch};
  const PointF across{-along.y, along.x};
  for (const auto& [dir, weight] : {std::pair{along, lengthWeight_}, std::pair{across, turnWeight_}}) {
    const double held = dir.x * heldStep_.x + dir.y * heldStep_.y;
    normal[kXU][kXU] += weight * dir.x * dir.x;
    normal[kYU][kYU] += weight * dir.y * dir.y;
    normal[kXU][kYU] += weight * dir.x * dir.y;
    normal[kYU][kXU] += weight * dir.x * dir.y;
    right[kXU] += weight * dir.x * held;
    right[kYU] += weight * dir.y * held;
  }
  const auto holdZero = [&](std::size_t a, double sa, std::size_t b, double sb) {
    normal[a][a] += squareWeight_ * sa * sa;
    normal[b][b] += squareWeight_ * sb * sb;
    normal[a][b] += squareWeight_ * sa * sb;
    normal[b][a] += squareWeight_ * sa * sb;
  };
  holdZero(kXW, 1, kYU, 1);
  holdZero(kYW, 1, kXU, -1);
  for (const std::size_t bend : {3u, 4u, 5u, 9u, 10u, 11u}) normal[bend][bend] += bendWeight_;
  if (!Invert<kParameters>(normal, covariance_)) return;
  for (std::size_t i = 0; i < kParameters; ++i) {
    fit_[i] = 0;
    for (std::size_t j = 0; j < kParameters; ++j) fit_[i] += covariance_[i][j] * right[j];
  }
}

PointF PrintFit::PlaceOf(double u, double w) const {
  const Terms q = TermsOf(u, w);
  PointF at;
  for (std::size_t i = 0; i < kTerms; ++i) {
    at.x += fit_[i] * q[i];
    at.y += fit_[kTerms + i] * q[i];
  }
  return at;
}

double PrintFit::Doubt(double u, double w) const {
  const Terms q = TermsOf(u, w);
  double vx = 0;
  double vy = 0;
  for (std::size_t i = 0; i < kTerms; ++i) {
    for (std::size_t j = 0; j < kTerms; ++j) {
      vx += q[i] * covariance_[i][j] * q[j];
      vy += q[i] * covariance_[kTerms + i][kTerms + j] * q[j];
    }
  }
  return std::sqrt(std::max({vx, vy, 0.0}));
}

PointF PrintFit::CoordinatesOf(PointF pixel) const {
  const double det = fit_[kXU] * fit_[kYW] - fit_[kXW] * fit_[kYU];
  if (std::abs(det) < 1e-12) return {};
  // The affine part inverted, the bend taken off where the lattice point found puts it: the
  // bend moves a point by a pitch at most, where it changes by a few thousandths a pitch.
  PointF uw{};
  for (int round = 0; round < 3; ++round) {
    const PointF affine{fit_[kX0] + fit_[kXU] * uw.x + fit_[kXW] * uw.y,
                        fit_[kY0] + fit_[kYU] * uw.x + fit_[kYW] * uw.y};
    const PointF bent = PlaceOf(uw.x, uw.y);
    const double x = pixel.x - fit_[kX0] - (bent.x - affine.x);
    const double y = pixel.y - fit_[kY0] - (bent.y - affine.y);
    uw = {(x * fit_[kYW] - fit_[kXW] * y) / det, (fit_[kXU] * y - fit_[kYU] * x) / det};
  }
  return uw;
}

double PrintFit::Pitch() const { return std::hypot(fit_[kXU], fit_[kYU]); }

}  // namespace orla
