#pragma once
// The prints a page shows, each known by its lattice, with what the readings of its blocks
// vouch for. A photocopy carries two prints' patterns, and a clipping laid on a page shows a
// piece of another print; a record must come from one print, so a plain payload, which has no
// check over its whole text, is assembled only from the data one print vouches for.
//
// While the page is walked, a reading joins the first print whose lattice its block lies on,
// and teaches that lattice its dots; a block on none starts a print of its own. Early in the
// walk a lattice is known from a few blocks only, so once the whole page has been read the
// readings are placed again (SettlePrint), the print with the most blocks first: each print is
// fitted to its blocks' centres as the scan shows them, turned, scaled, skewed and bent, and the
// page's own blocks say how far off their print's lattice they lie. One print's blocks come
// together again where the walk had parted them, however worn or blurred the page; a block
// further off than its print's own blocks lie is another print's. A reading that two settled
// prints hold goes to the one it lies nearer.
//
// Two prints on one lattice (a page printed twice, moved by whole pitches, or a clipping that
// falls in phase) lie on the tiles of one grid, each print on tiles of its own: a lattice whose
// blocks lie on no grid of tiles no shorter than a block (BlockGrid) is parted by the tiles of
// the grid that parts it in the fewest prints, none reading a block two ways. Where no grid
// does, or two grids part it as few ways but otherwise, nothing tells which block is whose, and
// its prints vouch for no plain record.
//
// A print shows one print unless two of its blocks read two ways (two data each vouched for by
// its own readings): then two prints lie on one lattice and one grid (a page printed twice,
// moved by whole tiles), and nothing it vouches for can be told from the other's. A block read
// two ways is contested where each data was read at two places. One block read two ways is not
// enough: a page of one print holds, now and then, a misreading that its check byte lets pass,
// and two prints whose records differ in one block only make one record or the other from it,
// never a third. Two are, however seldom the one data of each was read: where overlaps spoil
// most copies of two prints, the majority of one block's readings may be one print's and of
// another block's the other's, and a print that vouched for both would join their records.
// Where such a print lies on both sides of a gap across the page, as two prints side by side
// do, it is parted there.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "block_data.h"
#include "block_evidence.h"
#include "block_grid.h"
#include "print_lattice.h"
#include "settled_print.h"

namespace orla {

inline constexpr int kNoPrint = -1;

class PagePrints {
 public:
  static constexpr int kBlockNumbers = 100;
  // Room for the prints of a page: the page's own, two copiers', a clipping's, and two more; a
  // block on none of them is left out of every plain payload.
  static constexpr int kMostPrints = 6;
  static constexpr int kDisputesOfTwoPrints = 2;
  // Two prints on one lattice side by side (a page printed twice, moved by half a page) show
  // as one print whose blocks are contested, with a gap between its two halves: the margins
  // of both, twice the step from one column of blocks to the next or more. Such a print is
  // parted at the gap; a page of one print has its columns evenly spaced, and a print whose
  // blocks are contested gives no plain record either way.
  static constexpr double kSameColumnPitches = 3.0;
  static constexpr double kGapOfTwoPrints = 1.6;
  static constexpr std::size_t kLeastSideReadings = 4;
  // A print's grid is looked for among the steps to this many of a block's nearest blocks,
  // from at most this many blocks.
  static constexpr std::size_t kGridNeighbours = 12;
  static constexpr int kGridTries = 8;
  using ReferenceRow = PrintLattice::ReferenceRow;

  PagePrints() { prints_.reserve(kMostPrints); }
  void Clear() {
    page_.fill(BlockEvidence{});
    prints_.clear();
    latticePrints_.clear();
    readings_.clear();
  }

  // Notes the readings of block b, read from the block with these reference rows, on the whole
  // page and on the print it lies on: true when what either vouches for changed.
  bool Note(const ReferenceRow& rowA, const ReferenceRow& rowB, int b, const BlockReading& reading,
            const BlockReading& nextReading, const ValueTrust& trust);
  // Places every reading noted so far again, on the prints as the whole page fits them
  // (SettlePrint).
  void Settle();

  // What the readings of the whole page vouch for, prints apart or not.
  const BlockReading* PageVouched(int block) const { return page_[static_cast<std::size_t>(block)].Vouched(); }
  int Count() const { return static_cast<int>(prints_.size()); }
  const BlockReading* Vouched(int print, int block) const { return EvidenceOf(print, block).Vouched(); }
  // Whether data of the block once vouched for still stands on the print (BlockEvidence::Stands).
  bool Stands(int print, int block, const BlockReading& value) const {
    return EvidenceOf(print, block).Stands(value, block, ShowsOnlyOnePrint());
  }
  // Fewer than two of the print's blocks read two ways (BlockEvidence::Disputed).
  bool ShowsOnePrint(int print) const;
  // The page shows one print and no block of it is contested at all.
  bool ShowsOnlyOnePrint() const;
  // Once the page is settled, the prints as their lattices alone part them, before their
  // grids do: a gzip payload, whose check covers its whole text, is also looked for in what
  // each of them vouches for, as it was before prints were parted by grid. None while the page
  // is walked.
  int LatticeCount() const { return static_cast<int>(latticePrints_.size()); }
  const BlockReading* LatticeVouched(int print, int block) const {
    return latticePrints_[static_cast<std::size_t>(print)].evidence[static_cast<std::size_t>(block)].Vouched();
  }
  bool LatticeShowsOnePrint(int print) const { return FewDisputes(latticePrints_[static_cast<std::size_t>(print)]); }
  // How the prints settled when a page was last settled, the one of most blocks first: its
  // blocks, and how far they lie off its fit, in pitches (the spread per axis, the reach the
  // page allowed, and the farthest of them). What the benches measure a page's own spread by.
  struct Spread {
    int blocks = 0;
    double spread = 0;
    double reach = 0;
    double farthest = 0;
  };
  std::span<const Spread> Spreads() const { return spreads_; }

 private:
  struct Print {
    explicit Print(const PrintLattice& fitted) : lattice(fitted) {}
    PrintLattice lattice;
    std::array<BlockEvidence, kBlockNumbers> evidence{};
    int blocks = 0;
    // Told apart from the other prints on its lattice, where there are any.
    bool told = true;
  };
  struct NotedReading {
    ReferenceRow rowA{};
    ReferenceRow rowB{};
    int b = 0;
    BlockReading reading;
    BlockReading nextReading;
    ValueTrust trust;
    BlockPose pose;
  };

  const BlockEvidence& EvidenceOf(int print, int block) const {
    return prints_[static_cast<std::size_t>(print)].evidence[static_cast<std::size_t>(block)];
  }
  static bool NoteOn(Print& print, const NotedReading& noted);
  // Some block number of the page is read two ways, each vouched for by its own readings: the
  // page shows a second print by its records.
  bool Disputed() const;
  static bool FewDisputes(const Print& print);
  // The readings not `taken` whose blocks lie on the lattice, in the order noted, with their
  // places put in `places`.
  std::vector<std::size_t> PlacedOn(const PrintLattice& lattice, const std::vector<bool>& taken,
                                    std::vector<PrintLattice::BlockPlace>& places) const;
  // The square of the distance between the corners of the blocks of readings `i` and `j`.
  double Apart2(std::size_t i, std::size_t j) const;
  void NoteAsPrint(std::vector<Print>& list, const PrintLattice& lattice,
                   const std::vector<std::size_t>& members) const;
  // Notes the readings `members` of one lattice, placed at `places` on it, as prints: grid by
  // grid, each grid parted where it does not show one print and lies on both sides of a gap.
  void NoteTold(const std::vector<std::size_t>& members, const std::vector<PrintLattice::BlockPlace>& places,
                double pitch);
  // The `members`, placed at `places` on one lattice, parted by the tiles of the grid that
  // parts them in the fewest prints, each reading its blocks one way; nothing where no grid
  // does, or two grids part them otherwise.
  std::optional<std::vector<std::vector<std::size_t>>> PartedByGrid(
      const std::vector<std::size_t>& members, const std::vector<PrintLattice::BlockPlace>& places) const;
  // Whether no two whole readings of one block number among the readings `part` hold other data.
  bool ReadsOneWay(const std::vector<std::size_t>& part) const;
  // Whether the readings `part`, placed at `places` on one lattice, lie on one grid of tiles.
  static bool OnOneGrid(const std::vector<std::size_t>& part, const std::vector<PrintLattice::BlockPlace>& places);
  // The lattice of the readings `part`, placed at `places` on one lattice.
  PrintLattice FitTo(const std::vector<std::size_t>& part, const std::vector<PrintLattice::BlockPlace>& places) const;
  // The readings of a print of lattice pitch `pitch` on either side of a gap across the page,
  // along x or y, wider than the steps between its columns (rows) of blocks; none where there
  // is none.
  std::array<std::vector<std::size_t>, 2> ApartAcrossAGap(const std::vector<std::size_t>& members,
                                                          double pitch) const;

  std::vector<Print> prints_;
  std::vector<Print> latticePrints_;
  std::array<BlockEvidence, kBlockNumbers> page_{};
  std::vector<NotedReading> readings_;
  std::vector<Spread> spreads_;
};

}  // namespace orla
