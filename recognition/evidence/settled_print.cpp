#include "settled_print.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lattice_phase.h"

namespace orla {
namespace {

// A block's own rows give their direction to about a tenth of a degree and their length to a
// percent or two; blocks whose rows run further apart are of another print (or frames of
// another shape), and the print's fit settles the rest.
constexpr double kPoseTurn = std::numbers::pi / 180.0;
constexpr double kPoseLength = 0.03;
// The seed's neighbours whose common phase sets the print's first steps: those whose rows run
// as the seed's within a third of a degree (a print turned against it by half a degree or more
// is another's), and how far from what their own rows tell those steps are looked for: blur
// draws every block's dots towards their neighbours alike, and the rows of every block of a
// blurred page run half a degree and a fifth of a percent off the print's.
constexpr std::size_t kPhaseNeighbours = 16;
constexpr double kPhaseTurn = 0.35 * std::numbers::pi / 180.0;
constexpr double kPhaseLength = 0.02;
constexpr double kPhaseSearchTurn = std::numbers::pi / 180.0;
// How far the first steps may be off before blocks tell them better: a percent in length, as
// the blocks' own rows tell it, and a sixth of a degree in direction, which their rows tell
// well: a print's fit drawn further round than that by blocks of two prints is a lattice of
// neither.
constexpr double kStepDoubt = 0.01;
constexpr double kTurnDoubt = std::numbers::pi / 180.0 / 6.0;
// While the print grows, in pitches: a neighbour of the seed joins where its phase is within a
// twelfth of a pitch of the seed's (a second print's blocks lie among them a sixth of a pitch
// off or more); then a block joins where the fit places it within a tenth of a pitch and the
// fit's doubt, never past three twentieths, and only where the fit places it to an eighth of a
// pitch, so that its lattice point is beyond doubt. A block of the print further off joins once
// the print's own spread lets it: a fit that took it in might bend towards a print a sixth of a
// pitch off, over a page whose blocks lie apart.
constexpr double kSeedPhase = 0.08;
constexpr double kGrowTolerance = 0.1;
constexpr double kMostGrowTolerance = 0.15;
constexpr double kUnambiguous = 0.12;
// How far off its place a block of the print may lie, in pitches: never less than a tenth,
// where the page's blocks lie closer than that to their places, and never more than a third,
// where the page is too worn to tell its blocks' places any better.
constexpr double kLeastReach = 0.1;
// Nor less than three quarters of a pixel: a printer that places each block on a whole pixel of
// its own puts its centre up to half a pixel off its place on either axis, alike in every copy,
// and a lattice a fraction of a percent off fits some of those blocks exactly, none of which
// tells a second print.
constexpr double kPixelReach = 0.75;
constexpr double kMostReach = 0.35;
constexpr int kCloudRounds = 5;
// The spreads a fit's blocks are weighed at, in pitches: from what the dots' centres are
// measured to, a hundredth of a pitch, to a fifth, by steps of a fifth.
constexpr double kFinestSpread = 0.01;
constexpr double kWidestSpread = 0.2;
constexpr double kSpreadStep = 1.2;
constexpr int kWiderRounds = 3;

double Length(PointF v) { return std::hypot(v.x, v.y); }

// The angle from one vector to another, in radians, either way.
double Turn(PointF a, PointF b) { return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)); }
PointF Minus(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// A block's centre placed on a fit: its lattice point, how far off it the centre lies (pixels)
// and how far the fit may be off there.
struct Placed {
  int u = 0;
  int w = 0;
  PointF off;
  double doubt = 0;
};

Placed PlacedOn(const PrintFit& fit, PointF centre) {
  const PointF uw = fit.CoordinatesOf(centre);
  Placed placed;
  placed.u = static_cast<int>(std::lround(uw.x));
  placed.w = static_cast<int>(std::lround(uw.y));
  placed.off = Minus(centre, fit.PlaceOf(placed.u, placed.w));
  placed.doubt = fit.Doubt(placed.u, placed.w);
  return placed;
}

// The spread per axis of offsets spread alike about a point on either axis (as a normal
// distribution), whose mean square is `meanSquare` among those within `radius`: with t the
// radius squared over twice the spread squared, that mean over the radius squared is
// 1/t - 1/(e^t - 1), which falls from a half (offsets spread evenly over the disc, whose
// spread they do not tell: then the radius itself) towards 0.
double SpreadWithin(double meanSquare, double radius) {
  const double share = meanSquare / (radius * radius);
  const auto shareOf = [](double t) { return 1 / t - 1 / std::expm1(t); };
  if (share >= shareOf(0.5)) return radius;
  double low = 0.5;
  double high = 200;
  for (int i = 0; i < 60; ++i) {
    const double t = std::sqrt(low * high);
    (shareOf(t) > share ? low : high) = t;
  }
  return radius / std::sqrt(2 * low);
}

// The allowance for the fit's own doubt where a block lies, never more than a quarter of the
// reach: a block where the fit knows little is taken only where it lies near its place (a
// print beside this one, a fraction of a pitch off, lies where this one's fit knows little),
// and the print reaches further over the page round by round, each round's blocks teaching
// the fit.
double Allowance(double reach, double doubt) { return std::min(doubt, 0.25 * reach); }

// Whether a block may be of a print whose steps along u and w are these: its rows run alike,
// within what a block's own dots tell of them.
bool AlikeTurned(const BlockPose& block, PointF u, PointF w) {
  const auto alike = [](PointF a, PointF b) {
    const double la = Length(a);
    const double lb = Length(b);
    if (la <= 0 || lb <= 0) return false;
    return Turn(a, b) <= kPoseTurn && std::abs(la / lb - 1) <= kPoseLength;
  };
  return alike(block.u, u) && alike(block.w, w);
}

// The settling of one print from a seed over the blocks of a page not yet taken.
class Settling {
 public:
  Settling(std::span<const BlockPose> poses, const std::vector<bool>& taken, std::size_t seed, double apart)
      : poses_(poses), seed_(seed), apart_(apart), placed_(poses.size()) {
    for (std::size_t i = 0; i < poses.size(); ++i) {
      if (i == seed || (!taken[i] && AlikeTurned(poses[i], poses[seed].u, poses[seed].w))) candidates_.push_back(i);
    }
    steps_ = FirstSteps();
    pitch_ = Length(steps_.u);
    least_ = std::max(kLeastReach * pitch_, kPixelReach);
  }

  SettledPrint Run() {
    std::vector<std::size_t> grown = Grown();
    if (grown.empty()) return {Fresh(), 0, 0, {}};
    // The grown blocks lie within the growth's tolerance of their places.
    SettledPrint print = Settled(std::move(grown), kMostGrowTolerance * pitch_);
    for (int round = 0; round < kWiderRounds && !print.members.empty(); ++round) {
      if (!Widened(print)) break;
    }
    return print;
  }

 private:
  PrintFit Fresh() const { return PrintFit(steps_.u, kStepDoubt, kTurnDoubt); }
  PrintFit FitOf(const std::vector<std::size_t>& blocks, double spread) const {
    PrintFit fit = Fresh();
    if (spread > 0) fit.SetSpread(spread);
    for (const std::size_t i : blocks) fit.Add(placed_[i].u, placed_[i].w, poses_[i].centre);
    return fit;
  }
  double Apart2(std::size_t a, std::size_t b) const {
    const PointF d = Minus(poses_[a].centre, poses_[b].centre);
    return d.x * d.x + d.y * d.y;
  }
  bool RunsAlike(std::size_t i, const PrintFit& fit) const { return AlikeTurned(poses_[i], fit.StepU(), fit.StepW()); }

  // The first steps: where the phases of the seed's neighbours that run as it does agree, near
  // what their rows tell.
  LatticeSteps FirstSteps() {
    const BlockPose& first = poses_[seed_];
    for (const std::size_t i : candidates_) {
      if (Turn(poses_[i].u, first.u) <= kPhaseTurn) near_.push_back(i);
    }
    std::stable_sort(near_.begin(), near_.end(),
                     [&](std::size_t a, std::size_t b) { return Apart2(a, seed_) < Apart2(b, seed_); });
    if (near_.size() > kPhaseNeighbours) near_.resize(kPhaseNeighbours);
    std::vector<double> ux, uy, wx, wy;
    std::vector<PointF> centres;
    for (const std::size_t i : near_) {
      ux.push_back(poses_[i].u.x);
      uy.push_back(poses_[i].u.y);
      wx.push_back(poses_[i].w.x);
      wy.push_back(poses_[i].w.y);
      centres.push_back(poses_[i].centre);
    }
    const LatticeSteps guess{{Median(ux), Median(uy)}, {Median(wx), Median(wy)}};
    return PhaseSteps(centres, guess, kPhaseLength, kPhaseSearchTurn);
  }

  // The neighbours in phase with the seed on the lattice of the first steps, then the print
  // grown nearest first: each block placed on the fit of the blocks before it, where that fit
  // knows its lattice point.
  std::vector<std::size_t> Grown() {
    std::vector<std::size_t> members;
    std::vector<bool> member(poses_.size(), false);
    const PointF origin = poses_[seed_].centre;
    const double det = steps_.u.x * steps_.w.y - steps_.w.x * steps_.u.y;
    for (const std::size_t i : near_) {
      const PointF d = Minus(poses_[i].centre, origin);
      const double u = (d.x * steps_.w.y - steps_.w.x * d.y) / det;
      const double w = (steps_.u.x * d.y - steps_.u.y * d.x) / det;
      if (std::hypot(u - std::round(u), w - std::round(w)) > kSeedPhase) continue;
      placed_[i].u = static_cast<int>(std::lround(u));
      placed_[i].w = static_cast<int>(std::lround(w));
      members.push_back(i);
      member[i] = true;
    }
    if (members.empty()) return members;
    PrintFit fit = FitOf(members, 0);
    std::vector<std::size_t> left;
    std::vector<double> nearest;
    for (const std::size_t i : candidates_) {
      if (member[i]) continue;
      left.push_back(i);
      double d = Apart2(i, members.front());
      for (const std::size_t m : members) d = std::min(d, Apart2(i, m));
      nearest.push_back(d);
    }
    while (!left.empty()) {
      const auto k = static_cast<std::size_t>(std::min_element(nearest.begin(), nearest.end()) - nearest.begin());
      const std::size_t i = left[k];
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      nearest.erase(nearest.begin() + static_cast<std::ptrdiff_t>(k));
      if (!RunsAlike(i, fit)) continue;
      const Placed p = PlacedOn(fit, poses_[i].centre);
      if (p.doubt > kUnambiguous * pitch_ ||
          Length(p.off) > std::min(kGrowTolerance * pitch_ + p.doubt, kMostGrowTolerance * pitch_)) {
        continue;
      }
      placed_[i] = p;
      fit.Add(p.u, p.w, poses_[i].centre);
      members.push_back(i);
      for (std::size_t m = 0; m < left.size(); ++m) nearest[m] = std::min(nearest[m], Apart2(left[m], i));
    }
    return members;
  }

  // The print of the blocks `blocks`, placed: their spread about their fit sets the print's
  // reach, and the blocks within it, wherever on the page, are the print. They lie within
  // `radius` of their places only: their mean squared offset, so cut off, tells the spread of
  // all of them.
  SettledPrint Settled(std::vector<std::size_t> blocks, double radius) {
    SettledPrint print{FitOf(blocks, 0), 0, 0, {}};
    double squares = 0;
    int counted = 0;
    for (const std::size_t i : blocks) {
      const Placed p = PlacedOn(print.fit, poses_[i].centre);
      if (Length(p.off) > radius) continue;
      squares += p.off.x * p.off.x + p.off.y * p.off.y;
      ++counted;
    }
    print.spread = counted > 0 ? SpreadWithin(squares / counted, radius) : 0.0;
    print.reach = std::clamp(apart_ * print.spread, least_, kMostReach * pitch_);
    print.fit.SetSpread(print.spread);
    for (int round = 0; round < kCloudRounds; ++round) {
      std::vector<std::size_t> next;
      for (const std::size_t i : candidates_) {
        placed_[i] = PlacedOn(print.fit, poses_[i].centre);
        if (Length(placed_[i].off) <= print.reach + Allowance(print.reach, placed_[i].doubt) && RunsAlike(i, print.fit))
          next.push_back(i);
      }
      const bool same = next == blocks;
      blocks = std::move(next);
      if (blocks.empty()) break;
      print.fit = FitOf(blocks, print.spread);
      if (same) break;
    }
    print.members = std::move(blocks);
    return print;
  }

  // A print grown from a few neighbours may have settled on a lattice that fits them better
  // than the print's own: blocks laid on whole pixels fit a lattice a fraction of a percent off
  // the print's exactly, a few tiles long, and drift off it beyond. So the blocks up to twice
  // its reach away are taken in, and the fit of them all kept where it explains the page better
  // than the print did with those blocks as a print of their own, off it by one shift: a second
  // print a fraction of a pitch off lies off by one shift, blocks of a lattice a fraction of a
  // percent off drift across the page. True when `print` was widened.
  bool Widened(SettledPrint& print) {
    std::vector<bool> member(poses_.size(), false);
    for (const std::size_t i : print.members) member[i] = true;
    std::vector<std::size_t> wider;
    std::vector<std::size_t> added;
    PointF shift{};
    for (const std::size_t i : candidates_) {
      const Placed p = PlacedOn(print.fit, poses_[i].centre);
      if (Length(p.off) > 2 * print.reach || !RunsAlike(i, print.fit)) continue;
      placed_[i] = p;
      wider.push_back(i);
      if (member[i]) continue;
      added.push_back(i);
      shift.x += p.off.x;
      shift.y += p.off.y;
    }
    if (added.empty()) return false;
    shift = {shift.x / static_cast<double>(added.size()), shift.y / static_cast<double>(added.size())};
    SettledPrint tried = Settled(wider, 2 * print.reach);
    if (tried.members.size() <= print.members.size()) return false;
    const double apartOnes = Explained(print.fit, print.members, {}) + Explained(print.fit, added, shift);
    if (Explained(tried.fit, tried.members, {}) <= apartOnes) return false;
    print = std::move(tried);
    return true;
  }

  // How well the blocks are explained as a print's blocks about their places on `fit`, moved
  // by `shift`: each counts by how much likelier it lies there than anywhere in a pitch, at the
  // spread that explains most.
  double Explained(const PrintFit& fit, const std::vector<std::size_t>& blocks, PointF shift) const {
    std::vector<double> squares;
    for (const std::size_t i : blocks) {
      const PointF off = Minus(PlacedOn(fit, poses_[i].centre).off, shift);
      squares.push_back((off.x * off.x + off.y * off.y) / (pitch_ * pitch_));
    }
    double best = 0;
    for (double spread = kFinestSpread; spread <= kWidestSpread; spread *= kSpreadStep) {
      const double density = -std::log(2 * std::numbers::pi * spread * spread);
      double sum = 0;
      for (const double off2 : squares) sum += std::max(0.0, density - off2 / (2 * spread * spread));
      best = std::max(best, sum);
    }
    return best;
  }

  std::span<const BlockPose> poses_;
  std::size_t seed_;
  double apart_;
  std::vector<std::size_t> candidates_;
  std::vector<std::size_t> near_;
  LatticeSteps steps_{};
  double pitch_ = 0;
  double least_ = 0;
  std::vector<Placed> placed_;
};

}  // namespace

SettledPrint SettlePrint(std::span<const BlockPose> poses, const std::vector<bool>& taken, std::size_t seed,
                         double apart) {
  return Settling(poses, taken, seed, apart).Run();
}

std::optional<PrintLattice::BlockPlace> PlaceOn(const SettledPrint& print, const BlockPose& pose) {
  if (print.members.empty() || !AlikeTurned(pose, print.fit.StepU(), print.fit.StepW())) return std::nullopt;
  const Placed p = PlacedOn(print.fit, pose.centre);
  return PrintLattice::BlockPlace{{p.u, p.w}, p.off.x, p.off.y, print.reach + Allowance(print.reach, p.doubt)};
}

}  // namespace orla
