/*
 * Paints encoded blocks on a grey page as a printer lays them, then damages the page as a scan
 * would. LatticeBasis turns the options into the pixel vectors of one pitch along u and w.
 * TileSizeOf rounds a block's box and gap to whole lattice steps; TilesOnPage and PaintBlocks both
 * use it with MarginOf, so a page sized by one fits what the other paints. PaintBlocks checks the
 * options and sizes the page. It then places and edits each block's dots and adds specks, the turn
 * and scale, the blurs and the noise, drawing from one SeededRandom in that order.
 */
#include "page_painter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "gaussian_blur.h"
#include "scan_transform.h"
#include "seeded_random.h"

namespace orla::pattern {
namespace {

struct Basis {
  double ux, uy, wx, wy;
};

// w is always u turned a quarter turn from x towards y: a block printed mirrored would not
// be a block.
Basis LatticeBasis(const PageOptions& options) {
  double ux = 0, uy = 0;
  if (options.lattice == Lattice::Diagonal) {
    // Integer division: 300 dpi gives u = (3, 3), which is 3 * sqrt(2) = 4.24 pixels long, the
    // same as PitchOf(300).
    ux = uy = options.dpi / 100;
  } else {
    ux = PitchOf(options.dpi);
  }
  // Negative turns are wrapped first, so -1 becomes 3. Each turn maps (x, y) to (-y, x).
  for (int turn = 0; turn < ((options.quarterTurns % 4) + 4) % 4; ++turn) {
    const double x = ux;
    ux = -uy;
    uy = x;
  }
  return {ux, uy, -uy, ux};
}

std::string CheckOptions(const PageOptions& o) {
  if (o.dpi <= 0) return "resolution must be positive";
  if (o.lattice == Lattice::Diagonal && o.dpi % 100 != 0)
    return "a diagonal lattice needs a resolution that is a multiple of 100";
  if (o.dotSize < 1 || o.dotSize > 4) return "dot size must be 1 to 4 pixels";
  // A dot as wide as the step to its neighbour touches it, and the reader sees one blot.
  const int step = o.lattice == Lattice::Diagonal ? o.dpi / 100 : static_cast<int>(std::floor(PitchOf(o.dpi)));
  // At 300 dpi the diagonal step is 3 pixels, so a 3-pixel dot is refused, while the axis step of
  // floor(4.24) = 4 still takes 3.
  if (o.dotSize >= step) {
    return "dots of " + std::to_string(o.dotSize) + " pixels touch their neighbours " + std::to_string(step) +
           " pixels away";
  }
  if (o.gapPitches < 0 || o.marginPitches < 0 || o.left < 0 || o.top < 0)
    return "gap, margin and offsets must not be negative";
  return {};
}

void PaintSquare(GreyPage& page, int cx, int cy, int size, std::uint8_t grey) {
  // The reader takes the middle of a dot's box rounded down, so an even square extends one
  // pixel further right and down than up and left: its middle is still (cx, cy).
  const int x0 = cx - (size - 1) / 2;
  const int y0 = cy - (size - 1) / 2;
  // Size 2 covers cx and cx + 1, and size 3 covers cx - 1 to cx + 1. Pixels off the page are
  // skipped.
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x)
      if (page.contains(x, y)) page.at(x, y) = grey;
}

void Blur(GreyPage& page) {
  // Reads from a copy, so pixels already blurred never feed their neighbours.
  const GreyPage source = page;
  const int weights[3] = {1, 2, 1};
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      int sum = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          const int sx = std::clamp(x + i, 0, page.width - 1);
          const int sy = std::clamp(y + j, 0, page.height - 1);
          sum += weights[i + 1] * weights[j + 1] * source.at(sx, sy);
        }
      // The 1 2 1 weights multiply to 16 in all, and adding 8 first rounds to the nearest grey.
      page.at(x, y) = static_cast<std::uint8_t>((sum + 8) / 16);
    }
}

// The block's box relative to its origin, from the four corners of its (u, w) extent.
struct BlockBox {
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

BlockBox BlockBoxOf(const Basis& basis) {
  BlockBox box;
  for (int u : {kBlockMinU, kBlockMaxU})
    for (int w : {kBlockMinW, kBlockMaxW}) {
      const double x = u * basis.ux + w * basis.wx;
      const double y = u * basis.uy + w * basis.wy;
      box.minX = std::min(box.minX, x);
      box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y);
      box.maxY = std::max(box.maxY, y);
    }
  return box;
}

double MarginOf(const PageOptions& options) { return options.marginPitches * PitchOf(options.dpi) + options.dotSize; }

// The shortest lattice vector along the page's x axis, which is also the shortest along its y
// axis: two pixel steps of a diagonal lattice (u - w), one pitch of an axis lattice.
double AxisStepOf(const PageOptions& options) {
  // On a diagonal lattice at 300 dpi, u - w is (3, 3) - (-3, 3) = (6, 0).
  return options.lattice == Lattice::Diagonal ? 2.0 * (options.dpi / 100) : PitchOf(options.dpi);
}

}  // namespace

TileSize TileSizeOf(const PageOptions& options) {
  const BlockBox box = BlockBoxOf(LatticeBasis(options));
  const double gap = options.gapPitches * PitchOf(options.dpi);
  const double step = AxisStepOf(options);
  // The nearest whole number of steps to the block, its gap and a dot, but never less than the
  // gap between the dots of neighbouring blocks (the tolerance keeps an exact fit exact).
  const auto steps = [&](double extent) {
    // Rounding alone can fall short of the gap. If (extent + gap) / step is 27.1 and the dot adds
    // 0.3, rounding gives 27 steps, but the ceiling keeps 28.
    return std::max(std::round((extent + gap + options.dotSize) / step), std::ceil((extent + gap) / step - 1e-9)) *
           step;
  };
  return {steps(box.maxX - box.minX), steps(box.maxY - box.minY)};
}

PixelVector LatticeVectorOf(const PageOptions& options, double u, double w) {
  const Basis basis = LatticeBasis(options);
  return {u * basis.ux + w * basis.wx, u * basis.uy + w * basis.wy};
}

TileGrid TilesOnPage(const PageOptions& options) {
  const TileSize tile = TileSizeOf(options);
  const double margin = MarginOf(options);
  // The last tile of a row or column needs no gap after it.
  const double gap = options.gapPitches * PitchOf(options.dpi);
  const auto fit = [&](int pixels, double size) {
    // The tile carries its gap, so one gap is added back. A 1240-pixel row with a 52.9 margin, a
    // 17-pixel gap and 120-pixel tiles holds floor(1151.2 / 120) = 9 tiles; a page that is too
    // small gives 0.
    return std::max(0, static_cast<int>(std::floor((pixels - 2 * margin + gap) / size)));
  };
  return {fit(options.width - options.left, tile.width), fit(options.height - options.top, tile.height)};
}

double PitchOf(int dpi) { return dpi * std::sqrt(2.0) / 100.0; }

PixelPoint PixelOf(const Placement& p, LatticePoint at) {
  // floor(v + 0.5) rounds halves up, also below zero: -2.5 goes to -2.
  return {static_cast<int>(std::floor(p.originX + at.u * p.ux + at.w * p.wx + 0.5)),
          static_cast<int>(std::floor(p.originY + at.u * p.uy + at.w * p.wy + 0.5))};
}

PaintedPage PaintBlocks(const std::vector<EncodedBlock>& blocks, const PageOptions& options) {
  PaintedPage result;
  result.error = CheckOptions(options);
  if (!result.error.empty()) return result;

  const Basis basis = LatticeBasis(options);
  const BlockBox box = BlockBoxOf(basis);
  const int count = static_cast<int>(blocks.size());
  // Without a column count, the default is ceil(sqrt(count)): 10 blocks give 4 columns and 3 rows.
  const int columns = options.columns > 0 ? options.columns
                                          : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
  if (!options.tiles.empty()) {
    const std::set<int> distinct(options.tiles.begin(), options.tiles.end());
    // One tile per block, no tile used twice and none below 0, checked through the set's size and
    // its smallest member.
    if (options.tiles.size() != blocks.size() || distinct.size() != blocks.size() || *distinct.begin() < 0) {
      result.error = "every block needs a tile of its own";
      return result;
    }
  }
  const int lastTile = options.tiles.empty() ? count - 1 : *std::ranges::max_element(options.tiles);
  // Rows reach the highest tile used: tiles {4, 2} in 3 columns give 4 / 3 + 1 = 2 rows.
  const int rows = count == 0 ? 0 : lastTile / columns + 1;
  const double gap = options.gapPitches * PitchOf(options.dpi);
  const double margin = MarginOf(options);
  const TileSize tile = TileSizeOf(options);
  const double tileWidth = tile.width;
  const double tileHeight = tile.height;
  const double minX = box.minX;
  const double minY = box.minY;
  const int neededWidth = options.left + static_cast<int>(std::ceil(2 * margin + columns * tileWidth - gap));
  // No gap after the last tile, and at least one row high, so an empty block list still gives a
  // page.
  const int neededHeight = options.top + static_cast<int>(std::ceil(2 * margin + std::max(rows, 1) * tileHeight - gap));
  const int width = options.width > 0 ? options.width : neededWidth;
  const int height = options.height > 0 ? options.height : neededHeight;
  if (width < neededWidth || height < neededHeight) {
    result.error = "the page is too small for the blocks: it needs " + std::to_string(neededWidth) + " x " +
                   std::to_string(neededHeight) + " pixels";
    return result;
  }

  GreyPage& page = result.page;
  page.width = width;
  page.height = height;
  page.dpi = options.dpi;
  page.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), options.paperGrey);

  // One stream serves every random choice below, so the order of the draws fixes the page for a
  // seed.
  SeededRandom random(options.seed);
  const Damage& damage = options.damage;
  for (int i = 0; i < count; ++i) {
    Placement placement;
    placement.block = i;
    // The first tile's origin on a whole pixel, the others whole lattice vectors from it.
    const int tileOf = options.tiles.empty() ? i : options.tiles[static_cast<std::size_t>(i)];
    // floor(left + margin - minX) puts the box's left edge at least the margin in and the origin
    // on a whole pixel. Whole tiles step along the lattice from there, and the shift comes last,
    // fractions included.
    placement.originX = std::floor(options.left + margin - minX) + (tileOf % columns) * tileWidth + options.shiftX;
    placement.originY = std::floor(options.top + margin - minY) + (tileOf / columns) * tileHeight + options.shiftY;
    if (options.roundPerBlock) {
      placement.originX = std::floor(placement.originX + 0.5);
      placement.originY = std::floor(placement.originY + 0.5);
    }
    placement.ux = basis.ux;
    placement.uy = basis.uy;
    placement.wx = basis.wx;
    placement.wy = basis.wy;
    result.placements.push_back(placement);

    std::vector<BlockDot> dots = BlockDots(blocks[static_cast<std::size_t>(i)]);
    for (const DotEdit& edit : damage.edits) {
      if (edit.placement != i) continue;
      // An edit replaces whatever dot lies at its position, so edits apply in order and a later
      // one wins.
      std::erase_if(dots, [&](const BlockDot& d) { return d.at == edit.at; });
      if (edit.dot) dots.push_back({edit.at, DotRole::Data});
    }
    // Seeded from options.seed rather than `random`, so alike damage takes none of this page's
    // draws.
    LayAlikeDamage(damage.alike, blocks[static_cast<std::size_t>(i)], options.seed, dots);
    // Taken before any dot is dropped, so extra dots never fill a position whose dot was dropped.
    std::set<std::pair<int, int>> occupied;
    for (const BlockDot& d : dots) occupied.insert({d.at.u, d.at.w});
    std::erase_if(dots, [&](const BlockDot& d) {
      const bool codeDot = d.role == DotRole::CellMap || d.role == DotRole::Data;
      // Short-circuit: frame dots take no draw unless dropFrameDots is set.
      return (codeDot || damage.dropFrameDots) && random.Chance(damage.dropDot);
    });
    for (int drop = 0; drop < damage.dropDotsPerBlock; ++drop) {
      // Collected afresh each time, since an erase shifts the indices. A block with fewer code
      // dots loses them all and the loop stops.
      std::vector<std::size_t> codeDots;
      for (std::size_t d = 0; d < dots.size(); ++d)
        if (dots[d].role == DotRole::CellMap || dots[d].role == DotRole::Data) codeDots.push_back(d);
      if (codeDots.empty()) break;
      dots.erase(dots.begin() + static_cast<std::ptrdiff_t>(codeDots[static_cast<std::size_t>(
                                    random.Below(static_cast<int>(codeDots.size())))]));
    }
    if (damage.extraDot > 0) {
      for (int w = kBlockMinW; w <= kBlockMaxW; ++w)
        for (int u = kBlockMinU; u <= kBlockMaxU; ++u)
          if (!occupied.contains({u, w}) && random.Chance(damage.extraDot)) dots.push_back({{u, w}, DotRole::Data});
    }
    for (const BlockDot& d : dots) {
      const PixelPoint at = PixelOf(placement, d.at);
      PaintSquare(page, at.x, at.y, options.dotSize, options.dotGrey);
    }
  }

  const int speckSize = damage.speckSize > 0 ? damage.speckSize : options.dotSize;
  for (int s = 0; s < damage.specks; ++s) {
    const int x = random.Below(width);
    const int y = random.Below(height);
    PaintSquare(page, x, y, speckSize, options.dotGrey);
  }
  page = TurnAndScale(page, damage.turnDegrees, damage.scale, options.paperGrey);
  for (int pass = 0; pass < damage.blurPasses; ++pass) Blur(page);
  if (damage.blurSigma > 0) page = GaussianBlur(page, damage.blurSigma);
  if (damage.saltPepper > 0 || damage.greyNoise > 0) {
    for (std::uint8_t& pixel : page.pixels) {
      if (damage.greyNoise > 0) {
        // A greyNoise of 12 draws Below(25) - 12, a shift of -12 to 12, and the result is clamped
        // to 0 to 255.
        const int shift = random.Below(2 * damage.greyNoise + 1) - damage.greyNoise;
        pixel = static_cast<std::uint8_t>(std::clamp(pixel + shift, 0, 255));
      }
      // This runs for every pixel whenever either kind of noise is on, so the pepper draw is taken
      // even at a chance of 0.
      if (random.Chance(damage.saltPepper)) pixel = random.Below(2) == 0 ? 0 : 255;
    }
  }
  return result;
}

}  // namespace orla::pattern
