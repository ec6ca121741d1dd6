#pragma once
// What the page itself confirms about one block number. The vote list and the combination
// search of a slot find data whose 8-bit check byte holds; among thousands of combinations a
// wrong one passes that check by chance about once in 256 tries, and a plain payload has no
// other check. So every reading is also kept here as it came off the page, with how far each
// of its values can be trusted (CodewordTrust: twice the decimal logarithm of the odds that a
// value was read right rather than made by damage beyond repair).
//
// A value's support is the trust of every reading that has it, so copies of a block read
// apart add up: two copies damaged independently rarely decode to the same wrong value. Each
// of the block's 17 values (16 symbols and the check byte) has a margin, its leader's support
// less the next value's. A margin of 6 (a thousand to one) vouches for a value on its own; the
// check byte guards the rest: a wrong value among them passes it only if their errors cancel in
// its XOR, which errors confined to one symbol, or to the check byte itself, never do. The data
// is vouched for when the odds that a weak value is wrong, summed over the weak values, times
// the share of their errors the check byte would miss, stay below a thousandth, and the data
// passes the check byte rule.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "block_data.h"
#include "block_reading.h"

namespace orla {

// The damage a whole page (or print) shows, measured by NoteBlockReadings: the share of the
// symbols read that were misread, and whether most of its damaged values read at several places
// came through the same damage at each. Until it is measured, a page is taken to be as heavily
// damaged as CodewordTrust assumes, and its damage to fall independently.
struct PageDamage {
  double misread = 1.0 / 6.0;
  bool alike = false;
};

class BlockEvidence {
 public:

  // How far the values of one reading can be trusted, and the damage each was read through
  // (ValueTrust): 0 for a value read clean.
  struct ReadingTrust {
    std::span<const std::uint8_t, kBlockSymbols> symbols;
    int header = 0;
    std::span<const std::uint64_t, kBlockSymbols> symbolDamage;
    std::uint64_t headerDamage = 0;
    std::span<const RowRead, kBlockSymbols> symbolRows = kNoRows;
    std::array<RowRead, 2> headerRows{};
  };

  // Notes one reading of block `b` (its own reading, or the symbols that ran over into it
  // from the block before) as read from one place on the page, with the trust of each of its
  // symbols and of its header. True when data is vouched for after the note.
  bool Note(const BlockReading& asRead, const ReadingTrust& trust, int b);
  bool Note(const BlockReading& asRead, std::span<const std::uint8_t, kBlockSymbols> symbolTrust, int headerTrust,
            int b);
  // The block's vouched data, or null when the evidence does not suffice.
  const BlockReading* Vouched() const { return vouched_ ? &*vouched_ : nullptr; }
  // Two different data of the block, each vouched for by its own readings alone and each read
  // at two places at least: one print does not carry both, so the readings noted here come
  // from more than one.
  bool Contested() const { return contested_; }
  // Two different data of the block, each vouched for by its own readings alone, at one place
  // or more: the page shows a second print by its records (or, now and then, a misreading the
  // check byte let pass).
  bool Disputed() const { return disputed_; }
  // Whether data once vouched for still stands. More readings of one print, some of them
  // misread in different ways, can leave the data short of the margin over all readings with
  // nothing read against it. On a page that shows one print only, the data stands unless other
  // data of the block is vouched for by its own readings at two places: other data vouched for
  // at one place is taken for the misreading that a page of many readings now and then holds.
  // On a page that shows more, that data may be the other print's: the data stands only while
  // its own readings vouch for it and no other data is vouched for by its own at all.
  bool Stands(const BlockReading& value, int b, bool onePrintShown) const;
  // Whether a value of `value` was read only through one damaged row, at every place it was
  // read, and at three places or more (two on a page that shows such damage): damage laid alike
  // in every copy, which agrees with itself however often it is read.
  bool ReadThroughLikeDamage(const BlockReading& value, int b) const;
  // Weighs values read through like damage on a page that shows `damage`, from now on.
  void Weigh(const PageDamage& damage, int b);
  const PageDamage& Damage() const { return pageDamage_; }
  // The symbols read in this block's own readings, and how many of them were misread (corrected,
  // or the fewest that defeat a row that could not be).
  void CountSymbols(int read, int misread) {
    symbolsRead_ += read;
    symbolsMisread_ += misread;
  }
  int SymbolsRead() const { return symbolsRead_; }
  int SymbolsMisread() const { return symbolsMisread_; }
  // Values of the sightings read at two places or more that came through damage, and those of
  // them read through the same damage at each place.
  int DamagedValues() const { return damagedValues_; }
  int AlikeValues() const { return alikeValues_; }

  // Readings seen alike at several places are one sighting with their trust added up.
  // How one value of a sighting (a symbol, or the header) is supported. Sightings (and so this
  // type) are read by the vouching alone.
  struct Support {
    int trust = 0;  // of every reading of it
    int seen = 0;   // readings of it
    // The damage its first reading came through (0: read clean), whether every reading came
    // through that damage, and the rows it came through (its own, and the header's that placed
    // it): a value read only through the same damaged row, over and over, is supported as one
    // reading of those rows.
    std::uint64_t damage = 0;
    bool alike = true;
    std::array<RowRead, 3> rows{};

    void Add(int readTrust, std::uint64_t readDamage, std::span<const RowRead> readRows);
  };
  struct Sighting {
    BlockReading reading;
    int seen = 0;  // places it was read at
    std::array<Support, kBlockSymbols> symbols{};
    Support header;
  };
  std::span<const Sighting> Sightings() const { return {sightings_.data(), static_cast<std::size_t>(count_)}; }

 private:
  // Room for the different readings of a block; a further one adds nothing, so evidence
  // already noted is never dropped.
  static constexpr int kMostSightings = 16;
  static constexpr std::array<RowRead, kBlockSymbols> kNoRows{};

  using Chosen = std::bitset<kMostSightings>;


  void Vouch(int b);
  // The data the chosen sightings vouch for, or nothing.
  std::optional<BlockReading> VouchedBy(const Chosen& chosen, int b) const;
  Chosen All() const;
  void CountLikeDamage();

  // Whether `value` is vouched for by the readings that agree with it alone, read at `places`
  // places at least.
  bool VouchedAlone(const BlockReading& value, int b, int places) const;
  // The places `value` was read at where the readings that agree with it vouch for it alone,
  // read at `least` places at least; 0 where they do not.
  int PlacesVouchedAlone(const BlockReading& value, int b, int least = 1) const;

  std::array<Sighting, kMostSightings> sightings_{};
  int count_ = 0;
  std::optional<BlockReading> vouched_;
  bool contested_ = false;
  bool disputed_ = false;
  PageDamage pageDamage_{};
  int symbolsRead_ = 0;
  int symbolsMisread_ = 0;
  int damagedValues_ = 0;
  int alikeValues_ = 0;
  bool readThroughDamage_ = false;  // some value of a reading came through a damaged row
};

// Notes the readings of block b as read (its own, and the symbols that ran over into block
// b + 1) into the evidence of a page or a print, and the damage they show into the page's:
// true when the data vouched for any block is new or other than before.
bool NoteBlockReadings(std::span<BlockEvidence> evidence, int b, const BlockReading& reading,
                       const BlockReading& nextReading, const ValueTrust& trust);

}  // namespace orla
