#pragma once
// One print as the scan shows it: the map from the print's lattice (u along its blocks' row A,
// w along row B, in pitches) to the page's pixels, fitted to the centres of the blocks that lie
// on it. A printer lays every block of a print on one square lattice; a scan turns it, scales
// it, skews it a little, and bends it slowly across the page (a sheet not flat on the glass, a
// lens): an affine map with a term of the second order in each coordinate follows all of that.
//
// The fit is made from the blocks' centres, not their dots: the mean of a block's 24 dots lies
// where its print's lattice puts it to a few hundredths of a pitch, while the spacing of the dots
// within a block may be off by a percent, alike in every block where the printer rounds each
// block's dots to whole pixels from a corner of its own. What the blocks do not tell is held to
// what a scan keeps: the lattice square to a tenth of a percent, the step near what the blocks'
// own rows or their common phase tell, the bend to a fraction of a pitch over the page. So one
// block places its neighbours, a row of blocks places the rows beside it, and blocks spread
// over the page fit every term.

#include <array>

#include "dot_centre.h"

namespace orla {

class PrintFit {
 public:
  // A print with no block yet, whose step one pitch along u is `step` as far as the page tells
  // it: its length may be off by `lengthDoubt` of it, its direction by `turnDoubt` radians.
  PrintFit(PointF step, double lengthDoubt, double turnDoubt);

  // Adds a block whose centre lies at lattice point (u, w), counted from any one point of the
  // print's lattice, the same for all its blocks. The fit places nothing before the first.
  void Add(int u, int w, PointF centre);
  // The spread of a block's centre about the fit, in pixels: how far the blocks themselves are
  // trusted against what the scan is held to. A page's blocks tell it (PrintCloud).
  void SetSpread(double pixels);

  // The pixel of lattice point (u, w), and how far that may be off (the larger on either axis).
  PointF PlaceOf(double u, double w) const;
  double Doubt(double u, double w) const;
  // The lattice point of a pixel, fractions included.
  PointF CoordinatesOf(PointF pixel) const;
  // One pitch along u, in pixels, and the steps along u and w as pixel vectors, as the affine
  // part of the fit has them.
  double Pitch() const;
  PointF StepU() const { return {fit_[1], fit_[kTerms + 1]}; }
  PointF StepW() const { return {fit_[2], fit_[kTerms + 2]}; }
  int Blocks() const { return blocks_; }

 private:
  static constexpr int kTerms = 6;  // 1, u, w and the bend: s^2, s t, t^2 for s, t the lattice over its reach
  static constexpr int kParameters = 2 * kTerms;
  using Terms = std::array<double, kTerms>;
  static Terms TermsOf(double u, double w);
  void Solve();

  std::array<Terms, kTerms> design_{};
  Terms sumX_{};
  Terms sumY_{};
  int blocks_ = 0;
  PointF heldStep_{};
  // How firmly the step is held, along it and across it.
  double lengthWeight_ = 0;
  double turnWeight_ = 0;
  double squareWeight_ = 0;
  double bendWeight_ = 0;
  double spread_ = 0;
  std::array<double, kParameters> fit_{};
  std::array<std::array<double, kParameters>, kParameters> covariance_{};
};

}  // namespace orla
