#pragma once
// One print found among the blocks of a page once the whole page has been read, from a block of
// it: its scan's map (PrintFit), its blocks, and how far off its lattice a block of it may lie.
//
// A page's own blocks say how far they lie off their print's lattice: a few hundredths of a
// pitch on a clean page, a tenth where blur, noise or the rounding of dots to whole pixels
// moves their centres. A second print lies a fraction of a pitch off the first, turned against
// it, or on the same lattice. So the print is grown from the seed over its neighbours, nearest
// first, each placed on the fit of those before it where that fit places it without doubt; then
// its blocks' offsets from the fit are gathered into the densest cloud, and the cloud's own
// spread sets how far a block may lie off and still be this print's: a block `apart` spreads
// off, or more, is another print's. Where the page shows two prints by their records (a block
// number read two ways), blocks four spreads off are another print's; where it does not, only
// blocks beyond doubt are, and the prints of a page too blurred or worn to tell them apart
// stay one.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "block_pose.h"
#include "print_fit.h"
#include "print_lattice.h"

namespace orla {

struct SettledPrint {
  PrintFit fit;
  // The spread of its blocks' centres about their places, per axis, and how far off its place
  // a block of the print may lie, before any allowance for the fit's own doubt where it lies;
  // in pixels.
  double spread = 0;
  double reach = 0;
  std::vector<std::size_t> members;  // indexes of the poses
};

// How many spreads off a block is another print's, where a block number is read two ways, and
// where nothing but geometry tells.
inline constexpr double kPrintsApart = 4.0;
inline constexpr double kPrintsApartBeyondDoubt = 6.0;

// The print of the block `seed` among the blocks of `poses` not `taken`.
SettledPrint SettlePrint(std::span<const BlockPose> poses, const std::vector<bool>& taken, std::size_t seed,
                         double apart);

// Where a block lies on a settled print: its corner's lattice point (counted from the seed's
// corner), how far its centre lies off that place and how far it may.
std::optional<PrintLattice::BlockPlace> PlaceOn(const SettledPrint& print, const BlockPose& pose);

}  // namespace orla
