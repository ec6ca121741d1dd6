/*
 * Turns a record into encoded blocks, then into a painted grey page. EncodePattern builds the
 * payload, plans its blocks, encodes each plan once, appends that set `copies` times and can
 * shuffle it. MakePatternPage paints the result, and MakeFilledPage first fits the columns and
 * copies to a region's tiles.
 */
#include "pattern_writer.h"

#include <algorithm>
#include <utility>

#include "seeded_random.h"

namespace orla::pattern {

EncodedPattern EncodePattern(const PatternRecord& record, const PatternOptions& options) {
  EncodedPattern result;
  result.payload = BuildPayload(record, options.payload);
  const std::vector<BlockPlan> plans = PlanBlocks(result.payload, options.plan);
  if (plans.empty()) {
    result.error = "the payload of " + std::to_string(result.payload.size()) +
                   " bytes cannot be carried by blocks with these cells";
    return result;
  }
  std::vector<EncodedBlock> once;
  for (const BlockPlan& plan : plans) once.push_back(EncodeBlock(result.payload, plan));
  // A copies value of zero or less leaves no blocks at all.
  for (int copy = 0; copy < options.copies; ++copy) result.blocks.insert(result.blocks.end(), once.begin(), once.end());
  if (options.shuffle) {
    // A generator of its own, so the order does not shift the damage drawn from the seed.
    SeededRandom random(options.page.seed ^ 0x5EEDu);
    // Fisher-Yates from the end: slot i-1 swaps with an index drawn by Below(i).
    for (std::size_t i = result.blocks.size(); i > 1; --i)
      std::swap(result.blocks[i - 1], result.blocks[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
  }
  return result;
}

PatternPage MakePatternPage(const PatternRecord& record, const PatternOptions& options) {
  PatternPage made;
  EncodedPattern encoded = EncodePattern(record, options);
  made.payload = std::move(encoded.payload);
  made.blocks = std::move(encoded.blocks);
  made.error = std::move(encoded.error);
  // On an encoding error the page is left unpainted, holding only the payload, blocks and error.
  if (!made.ok()) return made;
  PaintedPage painted = PaintBlocks(made.blocks, options.page);
  made.page = std::move(painted.page);
  made.placements = std::move(painted.placements);
  made.error = std::move(painted.error);
  return made;
}

PatternPage MakeFilledPage(const PatternRecord& record, PatternOptions options, int regionWidth, int regionHeight) {
  PageOptions region = options.page;
  // The page offsets are added so the tiles are counted only up to the region's far edge.
  region.width = options.page.left + regionWidth;
  region.height = options.page.top + regionHeight;
  const TileGrid grid = TilesOnPage(region);
  options.page.columns = std::max(1, grid.columns);
  const EncodedPattern once = EncodePattern(record, options);
  const int blocks = std::max<int>(1, static_cast<int>(once.blocks.size()));
  // Only whole copies fit, so 12 tiles (a 4 by 3 grid) with 5 blocks give 2 copies, and fewer
  // tiles than blocks still give 1.
  options.copies = std::max(1, grid.columns * grid.rows / blocks);
  return MakePatternPage(record, options);
}

}  // namespace orla::pattern
