// Telling the prints of a page apart by the lattice their blocks lie on, with block frames laid
// out by hand: one print's blocks on its grid of tiles are one print, a second print a
// fraction of a pitch off or turned is a print of its own, and two prints on one lattice show
// themselves by their grids of tiles, or by the blocks they read differently.

#include "page_prints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "block_data.h"
#include "block_reading_expect.h"
#include "codeword.h"
#include "lattice_frames.h"
#include "payload.h"
#include "seeded_random.h"

namespace {

using orla::test::Frame;
using orla::test::TestLattice;

// Block numbers 1 to 8: block 0 also announces the payload, which these blocks do not.
constexpr int kNumbers = 8;
int NumberOf(int k) { return 1 + k % kNumbers; }

// Block b of a record whose bytes are all `seed` + b: a block as a print of that record carries it.
BlockReading BlockOf(int seed, int b) {
  std::array<std::uint8_t, 6> bytes{};
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(seed + b + 17 * k);
  return orla::test::FullReading(b, bytes, orla::pattern::CheckByte(bytes));
}

orla::ValueTrust CleanTrust() {
  orla::ValueTrust trust;
  trust.header = orla::CodewordTrust(7, 0);
  trust.symbols.fill(static_cast<std::uint8_t>(orla::CodewordTrust(7, 0)));
  return trust;
}

void NoteBlock(orla::PagePrints& prints, const Frame& frame, const BlockReading& reading) {
  prints.Note(frame.rowA, frame.rowB, reading.blockNumber, reading, BlockReading{}, CleanTrust());
}

// The tile of the k-th block of a print: four by four tiles, 14 pitches apart by default,
// each block number at two of them.
std::pair<double, double> TileOf(int k, double spacing = 14) { return {spacing * (k % 4), spacing * (k / 4)}; }

// The lattice turned about its point (u, w).
TestLattice Turned(TestLattice lattice, double degrees, double u = 0, double w = 0) {
  const double a = degrees * std::numbers::pi / 180;
  const auto turn = [&](double x, double y) {
    return std::pair{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
  };
  const double cx = lattice.originX + u * lattice.ux - w * lattice.uy;
  const double cy = lattice.originY + u * lattice.uy + w * lattice.ux;
  const auto [ox, oy] = turn(lattice.originX - cx, lattice.originY - cy);
  const auto [ux, uy] = turn(lattice.ux, lattice.uy);
  lattice.originX = cx + ox;
  lattice.originY = cy + oy;
  lattice.ux = ux;
  lattice.uy = uy;
  return lattice;
}

// The lattice moved by (u, w) pitches.
TestLattice Moved(TestLattice lattice, double u, double w) {
  lattice.originX += u * lattice.ux - w * lattice.uy;
  lattice.originY += u * lattice.uy + w * lattice.ux;
  return lattice;
}

// Which record a print vouches for, block by block: 'A', 'B', '-' (nothing) or '?' (other data).
std::string VouchedRecords(const orla::PagePrints& prints, int print) {
  std::string shown;
  for (int b = 1; b <= kNumbers; ++b) {
    const BlockReading* vouched = prints.Vouched(print, b);
    shown += vouched == nullptr ? '-' : *vouched == BlockOf(0, b) ? 'A' : *vouched == BlockOf(100, b) ? 'B' : '?';
  }
  return shown;
}

// The frame with its dots' centres off by a scan's noise: `sigma` pixels on either axis, drawn
// from the seeded generator.
Frame Noisy(Frame frame, orla::pattern::SeededRandom& random, double sigma) {
  const auto normal = [&] {
    // The sum of twelve uniform draws, less six, is close to a unit normal.
    double n = -6;
    for (int k = 0; k < 12; ++k) n += random.Unit();
    return sigma * n;
  };
  for (auto* row : {&frame.rowA, &frame.rowB}) {
    for (orla::PointF& dot : *row) {
      dot.x += normal();
      dot.y += normal();
    }
  }
  return frame;
}

// Tiles of 21 pitches, as a printer leaves a gap of 4 pitches round a block of 17, chosen at
// random among `columns` by `rows` tiles, none twice.
std::vector<std::pair<int, int>> ScatteredTiles(int count, int columns, int rows, orla::pattern::SeededRandom& random) {
  std::vector<std::pair<int, int>> tiles;
  while (static_cast<int>(tiles.size()) < count) {
    const std::pair<int, int> tile{21 * random.Below(columns), 21 * random.Below(rows)};
    if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
  }
  return tiles;
}

// What every print of the page vouches for, in the order of the records' letters.
std::string VouchedByEachPrint(const orla::PagePrints& prints) {
  std::vector<std::string> each;
  for (int p = 0; p < prints.Count(); ++p) each.push_back(VouchedRecords(prints, p));
  std::sort(each.begin(), each.end());
  std::string shown;
  for (const std::string& one : each) shown += (shown.empty() ? "" : " ") + one;
  return shown;
}

TEST(PagePrints, EveryBlockOnOneLatticeIsOnePrint) {
  // Blocks of one print lie whole pitches apart, however far; a scan turned a little turns
  // the whole lattice, and its blocks still fit it.
  for (const double degrees : {0.0, 0.7, 2.0}) {
    const TestLattice lattice = Turned(TestLattice{}, degrees);
    orla::PagePrints prints;
    for (int k = 0; k < 2 * kNumbers; ++k) {
      const auto [u, w] = TileOf(k);
      NoteBlock(prints, lattice.FrameAt(u, w), BlockOf(0, NumberOf(k)));
    }
    // A copy far down the page, whole tiles away.
    NoteBlock(prints, lattice.FrameAt(14, 70), BlockOf(0, 1));
    prints.Settle();
    EXPECT_EQ(prints.Count(), 1) << degrees << " degrees";
    EXPECT_EQ(VouchedRecords(prints, 0), "AAAAAAAA") << degrees << " degrees";
    EXPECT_TRUE(prints.ShowsOnlyOnePrint());
  }
}

TEST(PagePrints, ASecondPrintOffTheLatticeIsAPrintOfItsOwn) {
  // The second print lies over the first, as on a photocopy, and the walk meets their blocks
  // in turn; each print's data is vouched for by its own blocks only. A turned print crosses
  // the other's lattice somewhere: its blocks here lie where it is still well off it.
  struct Case {
    const char* name;
    double shiftU;  // pitches
    double shiftW;
    double degrees = 0;
    double spacing = 14;
  };
  const Case cases[] = {
      {"half a pitch off", 0.5, 0.0},
      {"a third of a pitch off, aslant", 0.25, 0.25},
      {"a quarter of a pitch off", 0.25, 0.0},
      {"half a pitch off the other way", 0.0, 0.5},
      {"turned half a degree", 0.5, 0.5, 0.5},
      {"turned one degree", 0.5, 0.5, 1.0, 12},
  };
  for (const Case& c : cases) {
    const TestLattice first;
    const double centre = 1.5 * c.spacing;
    const TestLattice second = Moved(Turned(first, c.degrees, centre, centre), c.shiftU, c.shiftW);
    orla::PagePrints prints;
    for (int k = 0; k < 2 * kNumbers; ++k) {
      const auto [u, w] = TileOf(k, c.spacing);
      NoteBlock(prints, first.FrameAt(u, w), BlockOf(0, NumberOf(k)));
      NoteBlock(prints, second.FrameAt(u + 3, w + 2), BlockOf(100, NumberOf(k)));
    }
    prints.Settle();
    ASSERT_EQ(prints.Count(), 2) << c.name;
    EXPECT_EQ(VouchedByEachPrint(prints), "AAAAAAAA BBBBBBBB") << c.name;
    EXPECT_TRUE(prints.ShowsOnePrint(0) && prints.ShowsOnePrint(1)) << c.name;
    EXPECT_FALSE(prints.ShowsOnlyOnePrint()) << c.name;
  }
}

TEST(PagePrints, PrintsCloserThanALatticeTellsApartVouchForNeither) {
  // Known from one block, a lattice places a block far off only roughly, and may take in a
  // block of a print a fraction of a pitch off. Once the page is read, prints a sixth of a
  // pitch apart or more part, a quarter of a pitch surely; closer ones stay one print, whose
  // blocks read two ways each, where the second print's tiles lie whole tiles from the first's.
  struct Case {
    double shift;  // pitches
    const char* shown;
  };
  for (const Case c : {Case{0.08, "--------"}, Case{0.17, "AAAAAAAA BBBBBBBB"}, Case{0.25, "AAAAAAAA BBBBBBBB"}}) {
    const TestLattice first;
    const TestLattice second = Moved(first, c.shift, 0);
    orla::PagePrints prints;
    for (int k = 0; k < 2 * kNumbers; ++k) {
      const auto [u, w] = TileOf(k);
      const auto [farU, farW] = TileOf(2 * kNumbers - 1 - k);
      NoteBlock(prints, first.FrameAt(u, w), BlockOf(0, NumberOf(k)));
      NoteBlock(prints, second.FrameAt(farU + 56, farW), BlockOf(100, NumberOf(k)));
    }
    prints.Settle();
    EXPECT_EQ(VouchedByEachPrint(prints), c.shown) << c.shift;
  }
}

TEST(PagePrints, TwoPrintsOnOneLatticeShowInTwoContestedBlocks) {
  // A page printed twice, moved by whole tiles: one lattice, one grid of tiles, and where the
  // records differ a block reads two ways, each at two places. One such block may be a
  // misreading that passed its check byte alike twice; two are not.
  struct Case {
    int differing;
    bool showsOnePrint;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
    const TestLattice lattice;
    orla::PagePrints prints;
    for (int k = 0; k < 2 * kNumbers; ++k) {
      const auto [u, w] = TileOf(k);
      const int b = NumberOf(k);
      NoteBlock(prints, lattice.FrameAt(u, w), BlockOf(0, b));
      NoteBlock(prints, lattice.FrameAt(u + 14, w + 70), b <= c.differing ? BlockOf(100, b) : BlockOf(0, b));
    }
    prints.Settle();
    ASSERT_EQ(prints.Count(), 1) << c.differing;
    EXPECT_EQ(prints.ShowsOnePrint(0), c.showsOnePrint) << c.differing;
    EXPECT_EQ(prints.ShowsOnlyOnePrint(), c.differing == 0) << c.differing;
    // A contested block vouches for neither data.
    for (int b = 1; b <= c.differing; ++b) EXPECT_EQ(prints.Vouched(0, b), nullptr) << c.differing << " block " << b;
  }
}

TEST(PagePrints, TwoPrintsOnOneGridReadUnevenlyShowInTwoDisputedBlocks) {
  // A page printed twice, moved by whole tiles, where overlaps spoil most copies: block 1 of the
  // first print reads at three places and the second's at one, block 2 the other way round. The
  // majority vouches for each block, so the print would join block 1 of one record to block 2
  // of the other; but each minority reading is vouched for by itself, and two blocks that read
  // two ways so are two prints, however seldom one of them was read.
  const TestLattice lattice;
  orla::PagePrints prints;
  int tile = 0;
  const auto note = [&](int record, int b) {
    const auto [u, w] = TileOf(tile % 16);
    const double more = 56.0 * (tile / 16);
    ++tile;
    NoteBlock(prints, lattice.FrameAt(u + more, w), BlockOf(record, b));
  };
  for (int k = 0; k < 3; ++k) {
    note(0, 1);
    note(100, 2);
  }
  note(100, 1);
  note(0, 2);
  for (int b = 3; b <= kNumbers; ++b) {
    note(0, b);
    note(0, b);
  }
  prints.Settle();
  ASSERT_EQ(prints.Count(), 1);
  EXPECT_EQ(VouchedRecords(prints, 0), "ABAAAAAA");
  EXPECT_FALSE(prints.ShowsOnePrint(0));
}

TEST(PagePrints, TwoPrintsOnOneLatticeMovedByPitchesArePartedByTheirTiles) {
  // A page printed twice, moved by some pitches that are not whole tiles: one lattice, and
  // where the prints overlap most blocks are spoiled, so those read may each be read once and
  // none is contested. Their places lie on two grids of tiles, each grid one print's. Where
  // the tiles are wide and the second print lies between the first's blocks, each block's
  // nearest neighbours are the other print's: a grid grown from them alone would hold a column
  // of each. Moved by whole tiles, the places tell nothing: one print, each block read two
  // ways.
  struct Case {
    double moveU;  // pitches
    double moveW;
    int prints;
    const char* shown;
    double spacing = 14;
    bool overTheFirst = false;  // the second print's blocks between the first's, not below them
  };
  const Case cases[] = {{3, 61, 2, "AAAAAAAA BBBBBBBB"},
                        {-7, 5, 2, "AAAAAAAA BBBBBBBB"},
                        {0, 3, 2, "AAAAAAAA BBBBBBBB"},
                        {0, 17, 2, "AAAAAAAA BBBBBBBB", 38, true},
                        {19, 17, 2, "AAAAAAAA BBBBBBBB", 38, true},
                        {0, 56, 1, "--------", 14, true}};
  for (const Case& c : cases) {
    const TestLattice lattice;
    orla::PagePrints prints;
    // Met in page order, the two prints' blocks in turn, four by four tiles each.
    for (int k = 0; k < 2 * kNumbers; ++k) {
      const auto [u, w] = TileOf(k, c.spacing);
      const auto [otherU, otherW] = TileOf(c.overTheFirst ? k : k + 2 * kNumbers, c.spacing);
      NoteBlock(prints, lattice.FrameAt(u, w), BlockOf(0, NumberOf(k)));
      NoteBlock(prints, lattice.FrameAt(otherU + c.moveU, otherW + c.moveW), BlockOf(100, NumberOf(k)));
    }
    prints.Settle();
    ASSERT_EQ(prints.Count(), c.prints) << c.moveU << ", " << c.moveW;
    EXPECT_EQ(VouchedByEachPrint(prints), c.shown) << c.moveU << ", " << c.moveW;
    if (c.prints == 1) continue;
    for (int p = 0; p < prints.Count(); ++p) EXPECT_TRUE(prints.ShowsOnePrint(p)) << c.moveU << ", " << c.moveW;
    EXPECT_FALSE(prints.ShowsOnlyOnePrint()) << c.moveU << ", " << c.moveW;
  }
}

TEST(PagePrints, TwoPrintsSideBySideOnOneLatticeArePartedAtTheGap) {
  // A page printed twice, the second print half a page over: one lattice, every block read two
  // ways, and the margins of both between them. Parted at that gap, each print vouches for its
  // own record. Where the second print follows without such a gap, nothing parts them.
  struct Case {
    double secondU;  // where the second print's first column lies, pitches
    int prints;
    const char* shown;
  };
  for (const Case c : {Case{100, 2, "AAAAAAAA BBBBBBBB"}, Case{56, 1, "--------"}}) {
    // Rows along the page's axes, as the tiles are laid.
    TestLattice lattice;
    lattice.ux = 8.5;
    lattice.uy = 0;
    orla::PagePrints prints;
    for (int k = 0; k < 2 * kNumbers; ++k) {
      const auto [u, w] = TileOf(k);
      NoteBlock(prints, lattice.FrameAt(u, w), BlockOf(0, NumberOf(k)));
      NoteBlock(prints, lattice.FrameAt(c.secondU + u, w), BlockOf(100, NumberOf(k)));
    }
    prints.Settle();
    ASSERT_EQ(prints.Count(), c.prints) << c.secondU;
    EXPECT_EQ(VouchedByEachPrint(prints), c.shown) << c.secondU;
  }
}

// The frame moved whole by (dx, dy) pitches along the page's axes, as the blur or the wear of
// a page moves where a block's dots seem to lie.
Frame Shifted(Frame frame, double dx, double dy, double pitch) {
  for (auto* row : {&frame.rowA, &frame.rowB}) {
    for (orla::PointF& dot : *row) {
      dot.x += dx * pitch;
      dot.y += dy * pitch;
    }
  }
  return frame;
}

// A print's blocks as a worn or blurred page shows them: each moved off its place by a normal
// draw of `spread` pitches on either axis.
void NoteSpreadPrint(orla::PagePrints& prints, double spread, int blocks) {
  orla::pattern::SeededRandom random(7);
  const auto normal = [&] {
    // The sum of twelve uniform draws, less six, is close to a unit normal.
    double n = -6;
    for (int k = 0; k < 12; ++k) n += random.Unit();
    return n;
  };
  const TestLattice lattice;
  const double pitch = std::hypot(lattice.ux, lattice.uy);
  for (int k = 0; k < blocks; ++k) {
    const auto [u, w] = TileOf(k % 16, 21);
    const double more = 84.0 * (k / 16);
    const double dx = spread * normal();
    const double dy = spread * normal();
    NoteBlock(prints, Shifted(lattice.FrameAt(u + more, w), dx, dy, pitch), BlockOf(0, NumberOf(k)));
  }
}

TEST(PagePrints, HowFarAPrintsBlocksMayLieOffItIsThePagesOwn) {
  // A worn page's blocks lie up to a third of a pitch off their places, further than a clean
  // page's second print lies off the first; they are still one print.
  {
    orla::PagePrints prints;
    NoteSpreadPrint(prints, 0.09, 8 * kNumbers);
    prints.Settle();
    EXPECT_EQ(VouchedByEachPrint(prints), "AAAAAAAA");
    EXPECT_TRUE(prints.ShowsOnlyOnePrint());
  }
  // How far a block may lie off is so many of the page's own spreads: six where only geometry
  // would tell a second print, four where the page shows one by a block number read two ways.
  for (const bool disputed : {false, true}) {
    orla::PagePrints prints;
    NoteSpreadPrint(prints, 0.04, 8 * kNumbers);
    // A piece of another print, turned a quarter turn, whose block 1 reads otherwise.
    TestLattice other;
    other.ux = 0;
    other.uy = 6;
    if (disputed) NoteBlock(prints, other.FrameAt(300, 300), BlockOf(100, 1));
    prints.Settle();
    ASSERT_FALSE(prints.Spreads().empty());
    const orla::PagePrints::Spread& print = prints.Spreads().front();
    EXPECT_EQ(print.blocks, 8 * kNumbers) << disputed;
    EXPECT_NEAR(print.spread, 0.04, 0.01) << disputed;
    EXPECT_NEAR(print.reach / print.spread, disputed ? 4.0 : 6.0, 0.01) << disputed;
  }
}

TEST(PagePrints, APrintWhoseBlocksRoundTheirDotsFromCornersOfTheirOwnIsOnePrint) {
  // A printer that places each block on a whole pixel and rounds its dots from there gives
  // every block the same rounding: at 300 dpi on rows along the page's axes, its dots' spacing
  // is half a percent off the lattice's, while its corner lies on the lattice to half a pixel.
  // Its blocks here lie in two bands 273 pitches apart, each a staircase of tiles running down
  // the page, as a copy laid tile after tile over a grid of another width lies: the step across
  // a band follows from the lattice being square more than from the blocks.
  TestLattice lattice;
  lattice.originX = 61.5;
  lattice.originY = 74.5;
  lattice.ux = 0;
  lattice.uy = -4.242640687;
  const auto rounded = [&](double u, double w) {
    const orla::PointF corner = lattice.At(u, w);
    const orla::PointF whole{std::floor(corner.x) + 0.5, std::floor(corner.y) + 0.5};
    Frame f = lattice.FrameAt(u, w);
    for (auto* row : {&f.rowA, &f.rowB}) {
      for (orla::PointF& dot : *row) {
        dot.x = whole.x + std::round(dot.x - corner.x);
        dot.y = whole.y + std::round(dot.y - corner.y);
      }
    }
    return f;
  };
  orla::PagePrints prints;
  for (int k = 0; k < 3 * kNumbers; ++k) {
    const double u = -21.0 * k;
    const double w = -21.0 * (2 * k / 3);
    NoteBlock(prints, rounded(u, w + 546), BlockOf(0, NumberOf(k)));
    NoteBlock(prints, rounded(u, w + 819), BlockOf(0, NumberOf(k + 3)));
  }
  prints.Settle();
  EXPECT_EQ(prints.Count(), 1);
  EXPECT_EQ(VouchedByEachPrint(prints), "AAAAAAAA");
  EXPECT_TRUE(prints.ShowsOnlyOnePrint());
}

TEST(PagePrints, ABlockOfAnotherShapeJoinsNoPrintOfThisOne) {
  // A frame turned a quarter turn is not a block of this lattice's print, wherever it lies.
  const TestLattice lattice;
  TestLattice quarter = lattice;
  quarter.ux = -lattice.uy;
  quarter.uy = lattice.ux;
  orla::PagePrints prints;
  for (int k = 0; k < kNumbers; ++k) {
    const auto [u, w] = TileOf(k);
    NoteBlock(prints, lattice.FrameAt(u, w), BlockOf(0, NumberOf(k)));
  }
  NoteBlock(prints, quarter.FrameAt(3, 30), BlockOf(100, 1));
  prints.Settle();
  ASSERT_EQ(prints.Count(), 2);
  EXPECT_EQ(VouchedRecords(prints, 0), "AAAAAAAA");
  EXPECT_EQ(VouchedRecords(prints, 1), "B-------");
}

}  // namespace

// One print at 300 dots per inch on a lattice along the page's axes, its pitch (4.24 pixels)
// no whole number of pixels, 15 by 14 tiles 20 pitches apart, met from the last row of tiles
// first as a walk may meet them: a lattice known from the first blocks is a few tenths of a
// percent off in pitch, enough to place a block a page away a whole pitch wrong.
TEST(PagePrints, APrintMetFarFromItsFirstBlocksIsOnePrint) {
  for (const int start : {0, 98, 196}) {
    for (const double originX : {61.0, 61.5}) {
      TestLattice lattice;
      lattice.originX = originX;
      lattice.originY = 74;
      lattice.ux = 0;
      lattice.uy = -4.242640687;
      orla::PagePrints prints;
      for (int n = 0; n < 210; ++n) {
        const int k = (start + n) % 210;
        NoteBlock(prints, lattice.FrameAt(-20.0 * (k / 14), 20.0 * (k % 14)), BlockOf(0, NumberOf(k)));
      }
      prints.Settle();
      const std::string what = "from block " + std::to_string(start) + ", origin " + std::to_string(originX);
      ASSERT_EQ(prints.Count(), 1) << what;
      EXPECT_EQ(VouchedRecords(prints, 0), std::string(kNumbers, 'A')) << what;
    }
  }
}

TEST(PagePrints, ACopyWhoseBlocksLieFarApartIsOnePrint) {
  // A page with one copy of the record holds its twenty blocks a few hundred pitches apart,
  // over a scan turned a little. One block tells its rows' direction to a tenth of a degree
  // only, half a pitch off such a distance away; the blocks together tell it.
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    orla::pattern::SeededRandom random(seed);
    const TestLattice lattice = Turned(TestLattice{}, 0.3);
    orla::PagePrints prints;
    constexpr int kBlocks = 20;
    const std::vector<std::pair<int, int>> tiles = ScatteredTiles(kBlocks, 28, 40, random);
    for (int k = 0; k < kBlocks; ++k) {
      const auto [u, w] = tiles[static_cast<std::size_t>(k)];
      NoteBlock(prints, Noisy(lattice.FrameAt(u, w), random, 0.35), BlockOf(0, NumberOf(k)));
    }
    prints.Settle();
    EXPECT_EQ(prints.Count(), 1) << "seed " << seed;
    EXPECT_EQ(VouchedByEachPrint(prints), "AAAAAAAA") << "seed " << seed;
    EXPECT_TRUE(prints.ShowsOnlyOnePrint()) << "seed " << seed;
  }
}

TEST(PagePrints, APrintWhoseBlocksAllRunTurnedIsOnePrint) {
  // A blurred page draws every block's dots towards their neighbours alike: each block's own
  // rows run half a degree round from its print's and a fifth of a percent long, while the
  // blocks' centres lie on the print's lattice. A single copy of the record, its blocks a few
  // hundred pitches apart.
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    orla::pattern::SeededRandom random(seed);
    const TestLattice lattice;
    orla::PagePrints prints;
    constexpr int kBlocks = 20;
    const std::vector<std::pair<int, int>> tiles = ScatteredTiles(kBlocks, 28, 40, random);
    const double a = 0.55 * std::numbers::pi / 180;
    for (int k = 0; k < kBlocks; ++k) {
      const auto [u, w] = tiles[static_cast<std::size_t>(k)];
      Frame frame = lattice.FrameAt(u, w);
      orla::PointF centre{};
      for (const auto* row : {&frame.rowA, &frame.rowB})
        for (const orla::PointF& dot : *row) centre = {centre.x + dot.x / 24, centre.y + dot.y / 24};
      for (auto* row : {&frame.rowA, &frame.rowB}) {
        for (orla::PointF& dot : *row) {
          const double x = 1.002 * (dot.x - centre.x);
          const double y = 1.002 * (dot.y - centre.y);
          dot = {centre.x + x * std::cos(a) - y * std::sin(a), centre.y + x * std::sin(a) + y * std::cos(a)};
        }
      }
      NoteBlock(prints, frame, BlockOf(0, NumberOf(k)));
    }
    prints.Settle();
    EXPECT_EQ(prints.Count(), 1) << "seed " << seed;
    EXPECT_EQ(VouchedByEachPrint(prints), "AAAAAAAA") << "seed " << seed;
  }
}

TEST(PagePrints, TwoPrintsOnOneLatticeOnTilesFarApartArePartedByTheirGrid) {
  // Two prints on one lattice, each on tiles of its own of one grid, the tiles scattered so
  // that no two near blocks need span the grid: a grid spanned by them holds every second or
  // third tile of a print, and is taken coarser until it parts the blocks in two.
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    orla::pattern::SeededRandom random(seed);
    const TestLattice lattice;
    orla::PagePrints prints;
    // The second print is the first moved by (12, 15) pitches: each block's nearest neighbour
    // is the other print's.
    const std::vector<std::pair<int, int>> tiles = ScatteredTiles(3 * kNumbers, 40, 40, random);
    for (int k = 0; k < 3 * kNumbers; ++k) {
      const auto [u, w] = tiles[static_cast<std::size_t>(k)];
      NoteBlock(prints, lattice.FrameAt(u, w), BlockOf(0, NumberOf(k)));
      NoteBlock(prints, lattice.FrameAt(u + 12, w + 15), BlockOf(100, NumberOf(k)));
    }
    prints.Settle();
    EXPECT_EQ(VouchedByEachPrint(prints), "AAAAAAAA BBBBBBBB") << "seed " << seed;
    for (int p = 0; p < prints.Count(); ++p) EXPECT_TRUE(prints.ShowsOnePrint(p)) << "seed " << seed;
  }
}
