/*
 * Builds the cases that measure the recognizer against damage. A table holds named levels, each a
 * function that fills a page's Damage from a random stream. MakeDamageCase draws a record, sets up
 * a 300 dpi quarter-A4 page, lets the level damage it and paints the pattern. One stream derived
 * from the seed draws the record, the lattice and the quarter turns, and then the level's own
 * draws; the painter gets the raw seed.
 */
#include "damage_levels.h"

#include <cstdio>

#include "seeded_random.h"

namespace orla::pattern {
namespace {

// A quarter of an A4 page at 300 dpi: big enough for a few copies of every block, small
// enough to measure many pages.
constexpr int kPageWidth = 1240;
// Half of A4's 2480 x 3508 pixels at 300 dpi along each side.
constexpr int kPageHeight = 1754;
// Specks are counted per A4 page, as a scanner's dust is; this page holds a quarter of one.
constexpr int kA4Quarters = 4;

// Zero-padded to `width` digits: Digits(7, 2) is "07". Callers here pass width 2 and values below
// 100.
std::string Digits(int value, int width) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// The length is shortest plus a draw of Below(longest - shortest + 1), e.g. Below(21) for 0 to 20
// characters. Each character then takes one more draw into the alphabet.
std::string Drawn(SeededRandom& random, const std::string& alphabet, int shortest, int longest) {
  std::string text(static_cast<std::size_t>(shortest + random.Below(longest - shortest + 1)), ' ');
  for (char& c : text) c = alphabet[static_cast<std::size_t>(random.Below(static_cast<int>(alphabet.size())))];
  return text;
}

void DropDots(Damage& damage, int perBlock) { damage.dropDotsPerBlock = perBlock; }

// A turn to either side.
double Turn(SeededRandom& random, double degrees) { return random.Below(2) == 0 ? degrees : -degrees; }

// A turn of 0.1 + 0.4 * Unit() degrees to the side Turn draws, a scale of 0.99 + 0.02 * Unit(),
// one 3 x 3 pass, up to 12 grey levels of noise, and 1 + Below(2) dropped dots a block.
void Mild(Damage& d, SeededRandom& r) {
  d.turnDegrees = Turn(r, 0.1 + 0.4 * r.Unit());
  d.scale = 0.99 + 0.02 * r.Unit();
  d.blurPasses = 1;
  d.greyNoise = 12;
  d.dropDotsPerBlock = 1 + r.Below(2);
}

// Fixes the axis lattice and whole-pixel block origins; copies stay 0, so the page is filled.
DamageLevel BlocksRounded(const std::string& what, void (*apply)(Damage&, SeededRandom&)) {
  return {.name = "axis, blocks rounded: " + what, .apply = apply, .lattice = Lattice::Axis, .roundPerBlock = true};
}

DamageLevel Alike(const std::string& name, int copies, void (*apply)(Damage&, SeededRandom&)) {
  return {.name = name, .apply = apply, .copies = copies};
}

}  // namespace

PatternRecord RandomRecord(SeededRandom& random) {
  const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string hex = "0123456789ABCDEF";
  const std::string name = "abcdefghijklmnopqrstuvwxyz0123456789._-";
  const std::string printable =
      " !#$%&()+,-.0123456789;=@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]_abcdefghijklmnopqrstuvwxyz{}~";
  PatternRecord record;
  // YYMMDDhhmmss from six two-digit fields; days stop at 28, so every month holds them. Fields
  // drawn as 24, 2, 17, 13, 5 and 59 give "240318130559".
  record.timeStamp = Digits(random.Below(100), 2) + Digits(1 + random.Below(12), 2) + Digits(1 + random.Below(28), 2) +
                     Digits(random.Below(24), 2) + Digits(random.Below(60), 2) + Digits(random.Below(60), 2);
  record.serialNumber = Drawn(random, upper, 6, 10);
  record.macAddress = Drawn(random, hex, 12, 12);
  record.userName = Drawn(random, name, 0, 20);
  record.jobName = Drawn(random, printable, 0, 64);
  record.description = Drawn(random, printable, 0, 32);
  return record;
}

const std::vector<DamageLevel>& DamageLevels() {
  // Entries given only a name and a function leave the lattice to each case's draw, leave blocks
  // unrounded and keep copies at 0, so their pages are filled. Specks are scaled to this quarter
  // page: 10,000 an A4 page gives 10000 / 4 = 2500 specks a case, and 30,000 gives 7500.
  static const std::vector<DamageLevel> levels = {
      {"none", [](Damage&, SeededRandom&) {}},
      {"2 dropped dots a block", [](Damage& d, SeededRandom&) { DropDots(d, 2); }},
      {"4 dropped dots a block", [](Damage& d, SeededRandom&) { DropDots(d, 4); }},
      {"6 dropped dots a block", [](Damage& d, SeededRandom&) { DropDots(d, 6); }},
      {"8 dropped dots a block", [](Damage& d, SeededRandom&) { DropDots(d, 8); }},
      {"10 dropped dots a block", [](Damage& d, SeededRandom&) { DropDots(d, 10); }},
      {"12 dropped dots a block", [](Damage& d, SeededRandom&) { DropDots(d, 12); }},
      {"10,000 specks an A4 page", [](Damage& d, SeededRandom&) { d.specks = 10000 / kA4Quarters; }},
      {"30,000 specks an A4 page", [](Damage& d, SeededRandom&) { d.specks = 30000 / kA4Quarters; }},
      {"salt and pepper 0.5%", [](Damage& d, SeededRandom&) { d.saltPepper = 0.005; }},
      {"salt and pepper 1%", [](Damage& d, SeededRandom&) { d.saltPepper = 0.01; }},
      {"blur", [](Damage& d, SeededRandom&) { d.blurPasses = 1; }},
      {"turned 0.5 degrees", [](Damage& d, SeededRandom& r) { d.turnDegrees = Turn(r, 0.5); }},
      {"turned 1 degree", [](Damage& d, SeededRandom& r) { d.turnDegrees = Turn(r, 1.0); }},
      {"turned 3 degrees", [](Damage& d, SeededRandom& r) { d.turnDegrees = Turn(r, 3.0); }},
      {"mild: turn, scale, blur, noise, 1-2 dropped dots", Mild},
      {.name = "axis: none", .apply = [](Damage&, SeededRandom&) {}, .lattice = Lattice::Axis},
      BlocksRounded("none", [](Damage&, SeededRandom&) {}),
      BlocksRounded("mild", Mild),
      BlocksRounded("resampled 1%", [](Damage& d, SeededRandom&) { d.scale = 1.01; }),
      BlocksRounded("turned 0.3 degrees", [](Damage& d, SeededRandom& r) { d.turnDegrees = Turn(r, 0.3); }),
      {"blur sigma 0.5 px", [](Damage& d, SeededRandom&) { d.blurSigma = 0.5; }},
      {"blur sigma 1 px", [](Damage& d, SeededRandom&) { d.blurSigma = 1.0; }},
      {"blur sigma 1.5 px", [](Damage& d, SeededRandom&) { d.blurSigma = 1.5; }},
      {"blur sigma 2 px", [](Damage& d, SeededRandom&) { d.blurSigma = 2.0; }},
      // The same dots of every copy, where reading the copies together cannot outvote them;
      // "per block" draws other dots for each block number.
      Alike("alike: 4 copies, drop 1 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 1, .everyBlock = true}; }),
      Alike("alike: 4 copies, drop 2 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 2, .everyBlock = true}; }),
      Alike("alike: 4 copies, drop 3 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 3, .everyBlock = true}; }),
      Alike("alike: 4 copies, drop 4 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 4, .everyBlock = true}; }),
      Alike("alike: 4 copies, add 3 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.adds = 3, .everyBlock = true}; }),
      Alike("alike: 4 copies, flip 4 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.flips = 4, .everyBlock = true}; }),
      Alike("alike, per block: 4 copies, drop 3 a block", 4,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 3}; }),
      Alike("alike: 3 copies, drop 2 a block", 3,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 2, .everyBlock = true}; }),
      Alike("alike: 2 copies, drop 2 a block", 2,
            [](Damage& d, SeededRandom&) { d.alike = {.drops = 2, .everyBlock = true}; }),
      Alike("alike: 2 copies, add 3 a block", 2,
            [](Damage& d, SeededRandom&) { d.alike = {.adds = 3, .everyBlock = true}; }),
  };
  return levels;
}

DamageCase MakeDamageCase(const DamageLevel& level, Compression compression, std::uint64_t seed) {
  // The case's own stream comes from the seed by a fixed multiply and add. It stays apart from
  // page.seed, which keeps the raw seed for the painter's damage draws.
  SeededRandom random(seed * 0x9E3779B97F4A7C15ull + 0x0C0FFEEu);
  DamageCase made;
  // The record, the lattice draw and the quarter turns come before the level's draws. So one seed
  // gives every level the same record, drawn lattice and turns; only apply's draws differ.
  made.record = RandomRecord(random);

  PatternOptions options;
  options.payload.compression = compression;
  options.shuffle = true;
  PageOptions& page = options.page;
  page.dpi = 300;
  const Lattice drawn = random.Below(2) == 0 ? Lattice::Diagonal : Lattice::Axis;
  page.lattice = level.lattice.value_or(drawn);
  page.roundPerBlock = level.roundPerBlock;
  page.quarterTurns = random.Below(4);
  // At 300 dpi a diagonal lattice steps 3 pixels and an axis one floor(4.24) = 4, so 2 is the
  // largest dot both allow.
  page.dotSize = 2;
  page.width = kPageWidth;
  page.height = kPageHeight;
  // Room for a turn of a few degrees to keep every block on the page.
  page.marginPitches = 12;
  page.seed = seed;
  level.apply(page.damage, random);

  const EncodedPattern once = EncodePattern(made.record, options);
  const TileGrid grid = TilesOnPage(page);
  page.columns = grid.columns;
  if (level.copies > 0) {
    options.copies = level.copies;
    // A height of 0 lets the painter make the page just as high as the level's copies need.
    page.height = 0;
  } else if (!once.blocks.empty()) {
    // As many whole copies as the tiles hold, at least one: a 9 x 13 grid of 117 tiles with 10
    // blocks a copy gives 11 copies. With no blocks this step is skipped, along with its division.
    options.copies = std::max<int>(1, grid.columns * grid.rows / static_cast<int>(once.blocks.size()));
  }
  made.made = MakePatternPage(made.record, options);
  return made;
}

}  // namespace orla::pattern
