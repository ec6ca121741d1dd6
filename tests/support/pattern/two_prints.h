#pragma once
// Pages that carry two prints, as real pages do: a photocopy holds the original printer's
// pattern and the copier's, a page printed twice holds two, and a clipping of another print
// laid on a page shows a piece of a second one. A photocopy of a photocopy holds three. Each
// case is two or three records laid out as its layout says; everything is drawn from the
// seed, so a case is replayed from its name and seed.
//
// All prints come from one kind of printer: the same resolution, lattice kind, quarter turn
// and dot size. Prints are laid over each other darker pixel first, as a copier or a second
// pass through a printer would; a clipping covers the page under it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pattern_writer.h"

namespace orla::pattern {

// How the second record differs from the first; on a page of three prints, how the third
// differs from the first too (and it differs from the second as well).
enum class RecordRelation {
  Different,       // another record altogether
  TimeOnly,        // the same printer and job, printed at another time
  OneOrTwoBlocks,  // one or two characters of the serial number changed
};

enum class TwoPrintLayout {
  Near,             // all over the same part of the page, each after the first moved 0 to 40 pitches
  Far,              // side by side, not overlapping; three prints in bands one above the other
  ClippingAnywhere, // a 300 to 800 pixel piece of a filled print laid on a page of 4 copies
  ClippingTopEdge,  // the same piece laid along the page's top edge
  // Side by side as Far, but each print a single copy of its record, its blocks in tiles
  // drawn at random from its grid, the other tiles left empty: the layout of a printer that
  // spreads one copy sparsely over the page. A tile is a block and 4 empty positions (21
  // pitches along an axis lattice's rows).
  FarSparse,
};

// Where the second print's dots lie against the first's: on the same lattice (moved by whole
// pitches), a fraction of a pitch off it, or turned by half a degree to a degree. A third
// print is a copy of the second: on the same lattice again, a quarter to three quarters of a
// pitch off both others along both rows, or turned half a degree to a degree further the same
// way (one to two degrees from the first).
enum class LatticePhase { Same, Other, Turned };

struct TwoPrintCase {
  std::string name;
  RecordRelation relation = RecordRelation::Different;
  TwoPrintLayout layout = TwoPrintLayout::Near;
  LatticePhase phase = LatticePhase::Same;
  bool secondShuffled = false;  // the second print's blocks in a random order
  int dpi = 300;
  int prints = 2;               // 3: a third print, laid near or far only
  // The first print's payload gzip even where the page's others are plain, as a printer that
  // compresses writes it and copiers that do not copy it; on a gzip page all are gzip.
  bool firstGzip = false;
};

// Every two-print case the two-print bench measures, at 300 and at 600 dots per inch; the
// sparse ones last.
const std::vector<TwoPrintCase>& TwoPrintCases();
// Its cases of three prints, near and far, at 300 and at 600 dots per inch; last those whose
// first print alone is gzip.
const std::vector<TwoPrintCase>& ThreePrintCases();

struct TwoPrintPage {
  PatternRecord first;
  PatternRecord second;
  std::optional<PatternRecord> third;  // on pages of three prints
  GreyPage page;
  std::string error;  // empty when the page was made
  bool ok() const { return error.empty(); }
};

TwoPrintPage MakeTwoPrintPage(const TwoPrintCase& c, Compression compression, std::uint64_t seed);

}  // namespace orla::pattern
