#pragma once
// The steps of a print's lattice, from where its blocks lie. A block's own dots give its rows'
// directions well but their length only to a percent, and blocks a hundred pitches apart, as a
// sparse print lays them, are then a pitch apart on one lattice or on another a percent larger:
// no block's own pitch tells which. Together they do: on the print's own lattice every block's
// centre has the same phase (its lattice coordinates less whole numbers), while on a lattice a
// fraction of a percent off the phases drift across the page. So the steps are those along
// which the blocks' phases agree best, looked for near what their own rows tell.
//
// The lattice looked for is square, as a printer lays it: blocks on a sparse grid of tiles
// agree as well with lattices that are not square, a percent longer along one row and turned
// half a degree, whose points hold every tile's corner too. A scan keeps the lattice square to a
// tenth of a percent, and what it changes is left to the fit of the print (PrintFit).

#include <span>

#include "dot_centre.h"

namespace orla {

struct LatticeSteps {
  PointF u;  // one pitch along u, in pixels
  PointF w;  // one pitch along w: u turned a quarter turn
};

// The square lattice's steps near `guess` (within `lengthShare` of its length and `turn`
// radians of its direction) along which the phases of the `centres` agree best; `guess.w`
// tells only which way w is turned from u.
LatticeSteps PhaseSteps(std::span<const PointF> centres, const LatticeSteps& guess, double lengthShare, double turn);

}  // namespace orla
