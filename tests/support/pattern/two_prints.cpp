#include "two_prints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "damage_levels.h"
#include "seeded_random.h"

namespace orla::pattern {
namespace {

// A quarter of an A4 page, as the scan-damage cases use, at either resolution.
constexpr int kQuarterA4Width300 = 1240;
constexpr int kQuarterA4Height300 = 1754;
// How far the second print of a Near page moves, and so the border both prints leave free.
constexpr int kMostShiftPitches = 40;
constexpr int kFirstPageCopies = 4;
constexpr int kSmallestClipping = 300;
constexpr int kLargestClipping = 800;

const char* RelationName(RecordRelation r, int prints) {
  switch (r) {
    case RecordRelation::Different: return prints == 3 ? "three records" : "two records";
    case RecordRelation::TimeOnly: return "only the time differs";
    case RecordRelation::OneOrTwoBlocks: return "1-2 blocks differ";
  }
  return "?";
}

std::string LayoutName(TwoPrintLayout l, LatticePhase p, bool shuffled) {
  const char* phase = p == LatticePhase::Same ? "same phase" : p == LatticePhase::Other ? "other phase" : "turned";
  const std::string after = std::string(", ") + phase + (shuffled ? ", second shuffled" : "");
  switch (l) {
    case TwoPrintLayout::Near: return "near" + after;
    case TwoPrintLayout::Far: return "far" + after;
    case TwoPrintLayout::ClippingAnywhere: return "clipping anywhere";
    case TwoPrintLayout::ClippingTopEdge: return "clipping along the top edge";
    case TwoPrintLayout::FarSparse: return "far, sparse" + after;
  }
  return "?";
}

struct Layout {
  TwoPrintLayout layout;
  LatticePhase phase;
  bool shuffled;
};

std::vector<TwoPrintCase> AllCases(int prints, std::span<const Layout> layouts, bool firstGzip = false) {
  std::vector<TwoPrintCase> cases;
  for (const int dpi : {300, 600}) {
    for (const RecordRelation relation :
         {RecordRelation::Different, RecordRelation::TimeOnly, RecordRelation::OneOrTwoBlocks}) {
      for (const Layout& l : layouts) {
        TwoPrintCase c{.name = {}, .relation = relation, .layout = l.layout, .phase = l.phase,
                       .secondShuffled = l.shuffled, .dpi = dpi, .prints = prints, .firstGzip = firstGzip};
        c.name = std::to_string(dpi) + " dpi, " + (prints == 3 ? "three prints, " : "") +
                 (firstGzip ? "first gzip, " : "") + RelationName(relation, prints) + ", " +
                 LayoutName(l.layout, l.phase, l.shuffled);
        cases.push_back(std::move(c));
      }
    }
  }
  return cases;
}

constexpr Layout kTwoPrintLayouts[] = {
    {TwoPrintLayout::Near, LatticePhase::Same, false},   {TwoPrintLayout::Near, LatticePhase::Other, false},
    {TwoPrintLayout::Near, LatticePhase::Turned, false}, {TwoPrintLayout::Near, LatticePhase::Other, true},
    {TwoPrintLayout::Far, LatticePhase::Same, false},    {TwoPrintLayout::Far, LatticePhase::Other, false},
    {TwoPrintLayout::Far, LatticePhase::Turned, false},  {TwoPrintLayout::Far, LatticePhase::Same, true},
    {TwoPrintLayout::ClippingAnywhere, LatticePhase::Other, false},
    {TwoPrintLayout::ClippingTopEdge, LatticePhase::Other, false},
};

// A print's blocks in another order matter most where nothing else parts the prints: on one
// lattice phase.
constexpr Layout kThreePrintLayouts[] = {
    {TwoPrintLayout::Near, LatticePhase::Same, false},   {TwoPrintLayout::Near, LatticePhase::Other, false},
    {TwoPrintLayout::Near, LatticePhase::Turned, false}, {TwoPrintLayout::Near, LatticePhase::Same, true},
    {TwoPrintLayout::Far, LatticePhase::Same, false},    {TwoPrintLayout::Far, LatticePhase::Other, false},
    {TwoPrintLayout::Far, LatticePhase::Turned, false},  {TwoPrintLayout::Far, LatticePhase::Same, true},
};

constexpr Layout kSparseLayouts[] = {{TwoPrintLayout::FarSparse, LatticePhase::Other, false}};

// A printer's gzip print under copiers' plain ones, all on one lattice phase: nothing but what
// their blocks carry parts the prints.
constexpr Layout kFirstGzipLayouts[] = {{TwoPrintLayout::Near, LatticePhase::Same, false}};

std::vector<TwoPrintCase> Joined(std::vector<TwoPrintCase> cases, const std::vector<TwoPrintCase>& more) {
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

PatternRecord SecondRecord(const PatternRecord& first, RecordRelation relation, SeededRandom& random) {
  PatternRecord second = relation == RecordRelation::Different ? RandomRecord(random) : first;
  if (relation == RecordRelation::TimeOnly) {
    while (second.timeStamp == first.timeStamp) second.timeStamp = RandomRecord(random).timeStamp;
  } else if (relation == RecordRelation::OneOrTwoBlocks) {
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int changes = 1 + random.Below(2);
    for (int k = 0; k < changes; ++k) {
      char& c = second.serialNumber[static_cast<std::size_t>(random.Below(static_cast<int>(second.serialNumber.size())))];
      const char was = c;
      while (c == was) c = upper[static_cast<std::size_t>(random.Below(static_cast<int>(upper.size())))];
    }
  }
  return second;
}

// Related to the first as the second is, and unlike both.
PatternRecord ThirdRecord(const PatternRecord& first, const PatternRecord& second, RecordRelation relation,
                          SeededRandom& random) {
  PatternRecord third = first;
  while (third == first || third == second) third = SecondRecord(first, relation, random);
  return third;
}

// The whole lattice vector nearest a pixel vector.
PixelVector NearestLatticeVector(const PageOptions& options, double x, double y) {
  const PixelVector u = LatticeVectorOf(options, 1, 0);
  const PixelVector w = LatticeVectorOf(options, 0, 1);
  const double pitch2 = u.x * u.x + u.y * u.y;
  return LatticeVectorOf(options, std::round((x * u.x + y * u.y) / pitch2), std::round((x * w.x + y * w.y) / pitch2));
}

// The second print's offset from the first's lattice for a phase: none on the same lattice,
// a quarter to three quarters of a pitch along both rows off it, any fraction when turned (the
// turn moves the phase over the page anyway).
PixelVector PhaseOffset(const PageOptions& options, LatticePhase phase, SeededRandom& random) {
  switch (phase) {
    case LatticePhase::Same: return {};
    case LatticePhase::Other: return LatticeVectorOf(options, 0.25 + 0.5 * random.Unit(), 0.25 + 0.5 * random.Unit());
    case LatticePhase::Turned: return LatticeVectorOf(options, random.Unit(), random.Unit());
  }
  return {};
}

double TurnOf(LatticePhase phase, SeededRandom& random) {
  if (phase != LatticePhase::Turned) return 0;
  const double degrees = 0.5 + 0.5 * random.Unit();
  return random.Below(2) == 0 ? degrees : -degrees;
}

// Phases along one lattice row for the second and third prints, the first's at 0: the three
// gaps they leave round the pitch are a quarter each and the last quarter shared out at
// random, so every two prints lie a quarter to three quarters of a pitch apart.
std::array<double, 2> ThreePhasesAlongARow(SeededRandom& random) {
  const double a = random.Unit();
  const double b = random.Unit();
  const double nearer = 0.25 + 0.25 * std::min(a, b);
  const double farther = 0.5 + 0.25 * std::max(a, b);
  return random.Below(2) == 0 ? std::array{nearer, farther} : std::array{farther, nearer};
}

// Each print's offset from the first print's lattice, the first's being none.
std::array<PixelVector, 3> ThreePhaseOffsets(const PageOptions& options, LatticePhase phase, SeededRandom& random) {
  switch (phase) {
    case LatticePhase::Same: return {};
    case LatticePhase::Other: {
      const std::array<double, 2> u = ThreePhasesAlongARow(random);
      const std::array<double, 2> w = ThreePhasesAlongARow(random);
      return {PixelVector{}, LatticeVectorOf(options, u[0], w[0]), LatticeVectorOf(options, u[1], w[1])};
    }
    case LatticePhase::Turned:
      return {PixelVector{}, PhaseOffset(options, phase, random), PhaseOffset(options, phase, random)};
  }
  return {};
}

// `record` filling the tiles of the region of `regionWidth` by `regionHeight` pixels from
// (left, top), on the page `options` sets, in `compression`, its blocks shuffled or not.
PatternPage FilledPrint(const PatternRecord& record, Compression compression, bool shuffled, PatternOptions options,
                        int regionWidth, int regionHeight) {
  options.payload.compression = compression;
  options.shuffle = shuffled;
  return MakeFilledPage(record, options, regionWidth, regionHeight);
}

// `record` once, in the region of `regionWidth` x `regionHeight` pixels from the page's (left,
// top), its blocks in order in tiles drawn at random from those the region holds.
PatternPage SparsePrint(const PatternRecord& record, Compression compression, PatternOptions options, int regionWidth,
                        int regionHeight, SeededRandom& random) {
  options.payload.compression = compression;
  // A tile of 21 pitches along an axis lattice's rows: a block's 17 positions and 4 empty ones.
  options.page.gapPitches = 5;
  PageOptions region = options.page;
  region.width = options.page.left + regionWidth;
  region.height = options.page.top + regionHeight;
  const TileGrid grid = TilesOnPage(region);
  options.page.columns = std::max(1, grid.columns);
  const std::size_t blocks = EncodePattern(record, options).blocks.size();
  std::vector<int> tiles(static_cast<std::size_t>(grid.columns * grid.rows));
  if (blocks > tiles.size()) {
    PatternPage refused;
    refused.error = "the region holds " + std::to_string(tiles.size()) + " tiles, the record needs " +
                    std::to_string(blocks);
    return refused;
  }
  for (std::size_t t = 0; t < tiles.size(); ++t) tiles[t] = static_cast<int>(t);
  for (std::size_t t = 0; t < blocks; ++t)
    std::swap(tiles[t], tiles[t + static_cast<std::size_t>(random.Below(static_cast<int>(tiles.size() - t)))]);
  tiles.resize(blocks);
  std::ranges::sort(tiles);
  options.page.tiles = std::move(tiles);
  return MakePatternPage(record, options);
}

void LayDarker(GreyPage& page, const GreyPage& over) {
  for (std::size_t i = 0; i < page.pixels.size() && i < over.pixels.size(); ++i)
    page.pixels[i] = std::min(page.pixels[i], over.pixels[i]);
}

// A copy of a copy: the first print, the second a copier's over it, the third another
// copier's over both, each turned or moved against the one before as the case's phase says.
// `options` is the first print's page.
void LayThreePrints(TwoPrintPage& made, const TwoPrintCase& c, Compression compression, const PatternOptions& options,
                    SeededRandom& random) {
  if (c.layout != TwoPrintLayout::Near && c.layout != TwoPrintLayout::Far) {
    made.error = "three prints are laid near or far only";
    return;
  }
  // A second record like the first may have changed a character back; three prints need
  // three records.
  while (made.second == made.first) made.second = SecondRecord(made.first, c.relation, random);
  made.third = ThirdRecord(made.first, made.second, c.relation, random);
  const PatternRecord* records[] = {&made.first, &made.second, &*made.third};

  const PageOptions& page = options.page;
  const double pitch = PitchOf(page.dpi);
  const std::array<PixelVector, 3> phases = ThreePhaseOffsets(page, c.phase, random);
  const double secondTurn = TurnOf(c.phase, random);
  // The third copier turns it further the same way, so that every two prints lie half a
  // degree apart at least.
  const double thirdTurn =
      c.phase == LatticePhase::Turned ? secondTurn + std::copysign(0.5 + 0.5 * random.Unit(), secondTurn) : 0;
  std::array<PatternOptions, 3> prints = {options, options, options};
  for (std::size_t k = 1; k < 3; ++k) prints[k].page.seed = page.seed + k;
  prints[1].page.damage.turnDegrees = secondTurn;
  prints[2].page.damage.turnDegrees = thirdTurn;

  int regionWidth = page.width;
  int regionHeight = page.height / 3;
  if (c.layout == TwoPrintLayout::Near) {
    // All three over the page less a border as wide as the farthest move, the second and the
    // third each moved up to 40 pitches from the first either way along both axes.
    const int border = static_cast<int>(std::ceil(kMostShiftPitches * pitch));
    regionWidth = page.width - 2 * border;
    regionHeight = page.height - 2 * border;
    for (PatternOptions& print : prints) print.page.left = print.page.top = border;
    for (std::size_t k = 1; k < 3; ++k) {
      const double mx = (2 * random.Unit() - 1) * kMostShiftPitches * pitch;
      const double my = (2 * random.Unit() - 1) * kMostShiftPitches * pitch;
      const PixelVector whole = NearestLatticeVector(page, mx, my);
      prints[k].page.shiftX = whole.x + phases[k].x;
      prints[k].page.shiftY = whole.y + phases[k].y;
    }
  } else {
    // Three prints one above the other in bands a third of the page high: a band as wide as
    // the page holds one copy of the longest record, a strip a third of its width does not.
    for (std::size_t k = 1; k < 3; ++k) {
      const PixelVector whole = NearestLatticeVector(page, 0, static_cast<double>(k) * page.height / 3.0);
      prints[k].page.shiftX = whole.x + phases[k].x;
      prints[k].page.shiftY = whole.y + phases[k].y;
    }
  }
  for (std::size_t k = 0; k < 3; ++k) {
    const Compression own = k == 0 && c.firstGzip ? Compression::Gzip : compression;
    PatternPage print = FilledPrint(*records[k], own, k == 1 && c.secondShuffled, prints[k], regionWidth, regionHeight);
    if (!print.ok()) {
      made.error = print.error;
      return;
    }
    if (k == 0) {
      made.page = std::move(print.page);
    } else {
      LayDarker(made.page, print.page);
    }
  }
}

}  // namespace

const std::vector<TwoPrintCase>& TwoPrintCases() {
  static const std::vector<TwoPrintCase> cases = Joined(AllCases(2, kTwoPrintLayouts), AllCases(2, kSparseLayouts));
  return cases;
}

const std::vector<TwoPrintCase>& ThreePrintCases() {
  static const std::vector<TwoPrintCase> cases =
      Joined(AllCases(3, kThreePrintLayouts), AllCases(3, kFirstGzipLayouts, true));
  return cases;
}

TwoPrintPage MakeTwoPrintPage(const TwoPrintCase& c, Compression compression, std::uint64_t seed) {
  SeededRandom random(seed * 0xD1B54A32D192ED03ull + 0x2F0F5u);
  TwoPrintPage made;
  made.first = RandomRecord(random);
  made.second = SecondRecord(made.first, c.relation, random);

  const int scale = c.dpi / 300;
  const int width = kQuarterA4Width300 * scale;
  const int height = kQuarterA4Height300 * scale;
  PatternOptions options;
  PageOptions& page = options.page;
  page.dpi = c.dpi;
  page.lattice = random.Below(2) == 0 ? Lattice::Diagonal : Lattice::Axis;
  page.quarterTurns = random.Below(4);
  page.dotSize = scale == 1 ? 2 : 3;
  page.width = width;
  page.height = height;
  page.marginPitches = 12;
  page.seed = seed;
  const double pitch = PitchOf(c.dpi);
  if (c.prints == 3) {
    LayThreePrints(made, c, compression, options, random);
    return made;
  }
  if (c.prints != 2) {
    made.error = "a page carries two or three prints";
    return made;
  }

  PatternPage first;
  PatternPage second;
  const PixelVector phase = PhaseOffset(page, c.phase, random);
  PatternOptions secondOptions = options;
  secondOptions.page.seed = seed + 1;
  secondOptions.page.damage.turnDegrees = TurnOf(c.phase, random);

  switch (c.layout) {
    case TwoPrintLayout::Near: {
      // Both prints over the page less a border as wide as the farthest move, the second moved
      // up to 40 pitches either way along both axes.
      const int border = static_cast<int>(std::ceil(kMostShiftPitches * pitch));
      options.page.left = options.page.top = border;
      secondOptions.page.left = secondOptions.page.top = border;
      const auto move = [&] { return (2 * random.Unit() - 1) * kMostShiftPitches * pitch; };
      const double mx = move();
      const double my = move();
      const PixelVector whole = NearestLatticeVector(page, mx, my);
      secondOptions.page.shiftX = whole.x + phase.x;
      secondOptions.page.shiftY = whole.y + phase.y;
      first = FilledPrint(made.first, compression, false, options, width - 2 * border, height - 2 * border);
      second = FilledPrint(made.second, compression, c.secondShuffled, secondOptions, width - 2 * border,
                           height - 2 * border);
      break;
    }
    case TwoPrintLayout::Far: {
      // The first print in the left half, the second the same layout half a page to the right.
      const PixelVector whole = NearestLatticeVector(page, width / 2.0, 0);
      secondOptions.page.shiftX = whole.x + phase.x;
      secondOptions.page.shiftY = whole.y + phase.y;
      first = FilledPrint(made.first, compression, false, options, width / 2, height);
      second = FilledPrint(made.second, compression, c.secondShuffled, secondOptions, width / 2, height);
      break;
    }
    case TwoPrintLayout::FarSparse: {
      // As far apart, each print's blocks in tiles of its own drawing.
      const PixelVector whole = NearestLatticeVector(page, width / 2.0, 0);
      secondOptions.page.shiftX = whole.x + phase.x;
      secondOptions.page.shiftY = whole.y + phase.y;
      first = SparsePrint(made.first, compression, options, width / 2, height, random);
      second = SparsePrint(made.second, compression, secondOptions, width / 2, height, random);
      break;
    }
    case TwoPrintLayout::ClippingAnywhere:
    case TwoPrintLayout::ClippingTopEdge: {
      // Four copies of the first record from the top of the page; a piece of a page filled
      // with the second, cut anywhere on it, laid over.
      PatternOptions once = options;
      once.payload.compression = compression;
      once.copies = kFirstPageCopies;
      once.page.columns = std::max(1, TilesOnPage(once.page).columns);
      first = MakePatternPage(made.first, once);
      const PixelVector anyPhase = LatticeVectorOf(page, random.Unit(), random.Unit());
      secondOptions.page.shiftX = anyPhase.x;
      secondOptions.page.shiftY = anyPhase.y;
      second = FilledPrint(made.second, compression, c.secondShuffled, secondOptions, width, height);
      break;
    }
  }
  if (!first.ok() || !second.ok()) {
    made.error = !first.ok() ? first.error : second.error;
    return made;
  }

  made.page = std::move(first.page);
  if (c.layout == TwoPrintLayout::Near || c.layout == TwoPrintLayout::Far || c.layout == TwoPrintLayout::FarSparse) {
    LayDarker(made.page, second.page);
    return made;
  }
  const int clipWidth = kSmallestClipping + random.Below(kLargestClipping - kSmallestClipping + 1);
  const int clipHeight = kSmallestClipping + random.Below(kLargestClipping - kSmallestClipping + 1);
  const int fromX = random.Below(width - clipWidth + 1);
  const int fromY = random.Below(height - clipHeight + 1);
  const int toX = random.Below(width - clipWidth + 1);
  const int toY = c.layout == TwoPrintLayout::ClippingTopEdge ? 0 : random.Below(height - clipHeight + 1);
  for (int y = 0; y < clipHeight; ++y)
    for (int x = 0; x < clipWidth; ++x) made.page.at(toX + x, toY + y) = second.page.at(fromX + x, fromY + y);
  return made;
}

}  // namespace orla::pattern
