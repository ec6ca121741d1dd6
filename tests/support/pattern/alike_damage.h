#pragma once
// Damage that every copy of a block carries alike. A printer with a failing nozzle, or a page
// copied from one damaged master, lacks (or carries extra) the same dots wherever the block is
// printed, so reading the copies together cannot outvote it; only the block's own check
// symbols can. Only code dots are touched, those of the cell map and the data grid: never the
// reference rows or the corner marker.

#include <cstdint>
#include <vector>

#include "block_encoder.h"
#include "block_layout.h"

namespace orla::pattern {

struct AlikeDamage {
  int drops = 0;  // code dots of the block taken out
  int adds = 0;   // empty code positions of the block given a dot
  int flips = 0;  // further code positions whose dot, or lack of one, is turned the other way
  // The same positions for every block number of the page, as a fault of the printer's own
  // would be, instead of positions of each number's own. A block can then lack a dot only
  // where it has one and gain one only where it has none, so it may lose or gain fewer dots
  // than asked; flips always tell.
  bool everyBlock = false;
  bool any() const { return drops > 0 || adds > 0 || flips > 0; }
};

// Lays `damage` on the dots of one printed copy of `block`. The positions are drawn from a
// generator of their own, seeded by `seed` and the block's number (by `seed` alone with
// everyBlock), so every copy of a number gets the same, and the page's other random damage
// draws what it drew without them.
void LayAlikeDamage(const AlikeDamage& damage, const EncodedBlock& block, std::uint64_t seed,
                    std::vector<BlockDot>& dots);

}  // namespace orla::pattern
