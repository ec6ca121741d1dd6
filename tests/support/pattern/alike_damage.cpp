#include "alike_damage.h"

#include <algorithm>
#include <set>
#include <utility>

#include "seeded_random.h"

namespace orla::pattern {
namespace {

// `count` positions taken out of `pool` at random, or all it has.
std::vector<LatticePoint> Take(std::vector<LatticePoint>& pool, int count, SeededRandom& random) {
  std::vector<LatticePoint> taken;
  while (static_cast<int>(taken.size()) < count && !pool.empty()) {
    const auto at = pool.begin() + random.Below(static_cast<int>(pool.size()));
    taken.push_back(*at);
    pool.erase(at);
  }
  return taken;
}

// The cell map's positions and those of the data grid's used cells.
std::vector<LatticePoint> CodePositions(std::uint16_t cellMask) {
  std::vector<LatticePoint> code;
  for (int bit = 0; bit < 48; ++bit) code.push_back(CellMapBitPosition(bit));
  const std::vector<LatticePoint> data = DataBitPositions(cellMask);
  code.insert(code.end(), data.begin(), data.end());
  return code;
}

void PutDot(std::vector<BlockDot>& dots, LatticePoint at, bool dot) {
  const auto there = std::ranges::find(dots, at, &BlockDot::at);
  if (there != dots.end() && !dot) dots.erase(there);
  if (there == dots.end() && dot) dots.push_back({at, DotRole::Data});
}

}  // namespace

void LayAlikeDamage(const AlikeDamage& damage, const EncodedBlock& block, std::uint64_t seed,
                    std::vector<BlockDot>& dots) {
  if (!damage.any()) return;
  // Mixed through the generator, so that neighbouring numbers do not draw one sequence shifted.
  const std::uint64_t number = damage.everyBlock ? 0 : static_cast<std::uint64_t>(block.plan.blockNumber) + 1;
  SeededRandom random(SeededRandom(seed ^ 0xA11CEu).Next() ^ (number * 0xBF58476D1CE4E5B9ull));

  const std::vector<LatticePoint> own = CodePositions(block.plan.cellMask);
  std::vector<LatticePoint> code = damage.everyBlock ? CodePositions(kAllCells) : own;

  // Drawn from the block as it is encoded, not as earlier edits left this copy, so that every
  // copy gets the same positions.
  std::vector<LatticePoint> drops, adds, flips;
  if (damage.everyBlock) {
    drops = Take(code, damage.drops, random);
    adds = Take(code, damage.adds, random);
    flips = Take(code, damage.flips, random);
  } else {
    std::set<std::pair<int, int>> printed;
    for (const BlockDot& d : BlockDots(block)) printed.insert({d.at.u, d.at.w});
    std::vector<LatticePoint> present, empty;
    for (const LatticePoint& at : code) (printed.contains({at.u, at.w}) ? present : empty).push_back(at);
    drops = Take(present, damage.drops, random);
    adds = Take(empty, damage.adds, random);
    present.insert(present.end(), empty.begin(), empty.end());
    flips = Take(present, damage.flips, random);
  }

  // A position shared by every block may lie in a cell this block leaves unused; it stays empty.
  const auto codeOfThisBlock = [&](LatticePoint at) { return std::ranges::find(own, at) != own.end(); };
  for (const LatticePoint& at : drops) PutDot(dots, at, false);
  for (const LatticePoint& at : adds)
    if (codeOfThisBlock(at)) PutDot(dots, at, true);
  for (const LatticePoint& at : flips)
    if (codeOfThisBlock(at)) PutDot(dots, at, std::ranges::find(dots, at, &BlockDot::at) == dots.end());
}

}  // namespace orla::pattern
