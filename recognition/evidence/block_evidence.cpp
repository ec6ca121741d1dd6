#include "block_evidence.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <utility>

#include "block_check.h"
#include "block_data.h"
#include "codeword.h"

namespace orla {
namespace {

// Twice the decimal logarithm of a thousand to one.
constexpr int kVouchingMargin = 6;
// Each further reading of the same value: two wrong readings of a symbol agree only when both
// miss it and land on the same one of its seven other values.
constexpr int kAgreement = 2;
constexpr double kLargestDoubt = 1e-3;
constexpr int kCheckItem = kBlockSymbols;
// Readings, at different places, of each of two values before they contest a block: a value
// read at one place only may be the one misreading that a page of many readings holds; read
// alike at two places it is no misreading.
constexpr int kContestingPlaces = 2;  // the check byte, after the 16 symbols
// The odds against a value with each margin short of vouching on its own: 10^(-margin / 2).
constexpr std::array<double, kVouchingMargin> kDoubtOfMargin{1.0, 0.31622776601683794, 0.1, 0.031622776601683794,
                                                              0.01, 0.0031622776601683794};

// Copies of a block damaged independently read a row alike through the same damage now and then,
// where its few dots leave little room: two copies on a page heavy with specks or lost dots. At
// three places and more it is damage laid alike in every copy; and at two on a page where most
// values read through damage at several places came through the same damage at each.
constexpr int kAlikeDamagePlaces = 3;
constexpr int kAlikeDamagePlacesOnAlikePage = 2;

// The trust of one reading of a row of each length (3 to 7) with each number of corrections
// (0 to 2), at one share of misread symbols.
using OneReading = std::array<std::array<int, 3>, kLongestCodeword + 1>;

OneReading OneReadingAt(double misread) {
  OneReading made{};
  for (int n = kShortestCodeword; n <= kLongestCodeword; ++n) {
    for (int c = 0; c < 3; ++c) made[n][c] = CodewordTrust(n, c, misread);
  }
  return made;
}

// The same at the share a page was last weighed at, which every reading asks after: kept.
const OneReading& OneReadingWeighedAt(double misread) {
  thread_local double share = -1;
  thread_local OneReading table{};
  if (misread != share) {
    table = OneReadingAt(misread);
    share = misread;
  }
  return table;
}

// How a value read only through one damaged row is weighed on a page.
struct LikeDamageScale {
  double misread = 0;
  int places = kAlikeDamagePlaces;
};

LikeDamageScale ScaleOf(const PageDamage& damage) {
  return {damage.misread, damage.alike ? kAlikeDamagePlacesOnAlikePage : kAlikeDamagePlaces};
}

// The trust of one reading through these rows, the least of theirs, at the page's share of
// misread symbols: whether damage went past what a row repairs hangs on how much damage there
// is, and damage laid alike is mostly a few dots a block, far from the one symbol in six that
// CodewordTrust assumes of readings apart.
int OneReadingThrough(std::span<const RowRead> rows, double misread) {
  int trust = 0;
  bool any = false;
  for (const RowRead& row : rows) {
    if (row.length < kShortestCodeword || row.length > kLongestCodeword) continue;
    const int t = CodewordTrust(row.length, row.corrected, misread);
    trust = any ? std::min(trust, t) : t;
    any = true;
  }
  return trust;
}

// One value's support over the sightings that read it.
class ValueSupport {
 public:
  void Add(const BlockEvidence::Support& s, const LikeDamageScale& scale) {
    if (s.seen == 0) return;
    all_ += s.trust + kAgreement * s.seen;
    if (!any_) {
      damage_ = s.damage;
      rows_ = s.rows;
      scale_ = &scale;
      any_ = true;
    }
    seen_ += s.seen;
    alike_ = alike_ && s.alike && s.damage == damage_;
  }
  // Less the agreement a first reading does not have.
  int Total() const {
    if (!any_) return 0;
    if (LikeDamage()) return OneReadingThrough(rows_, scale_->misread);
    return std::max(0, all_ - kAgreement);
  }
  // Every reading of the value came through the same damage, at places enough to tell it is
  // damage laid alike in every copy.
  bool LikeDamage() const { return any_ && alike_ && seen_ >= scale_->places; }

 private:
  int all_ = 0;
  int seen_ = 0;
  std::uint64_t damage_ = 0;
  std::array<RowRead, 3> rows_{};
  const LikeDamageScale* scale_ = nullptr;
  bool alike_ = true;
  bool any_ = false;
};

struct Leader {
  int value = -1;  // -1: no value has support, or two share the most
  int margin = 0;
};

template <std::size_t N>
Leader LeaderOf(const std::array<int, N>& support) {
  int first = 0;
  int second = 0;
  int value = -1;
  for (std::size_t v = 0; v < N; ++v) {
    if (support[v] > first) {
      second = first;
      first = support[v];
      value = static_cast<int>(v);
    } else if (support[v] > second) {
      second = support[v];
    }
  }
  if (first == 0 || first == second) return {};
  return {value, first - second};
}

// The share of the nonzero error patterns over these bits of the block (0 to 47 the data, 48
// to 55 the check byte) that leave the check byte rule holding. An error is missed when its
// bits cancel in the XOR of the bytes: only bits at the same place within their bytes can
// cancel, so with b bits over r places 2^(b - r) - 1 of the 2^b - 1 patterns are missed.
double MissedShare(const std::bitset<56>& bits) {
  std::bitset<8> places;
  for (std::size_t bit = 0; bit < bits.size(); ++bit) {
    if (bits[bit]) places[bit % 8] = true;
  }
  const int b = static_cast<int>(bits.count());
  const int r = static_cast<int>(places.count());
  if (b == 0) return 0;
  return (std::exp2(b - r) - 1) / (std::exp2(b) - 1);
}

}  // namespace

bool BlockEvidence::Note(const BlockReading& asRead, std::span<const std::uint8_t, kBlockSymbols> symbolTrust,
                         int headerTrust, int b) {
  static constexpr std::array<std::uint64_t, kBlockSymbols> kClean{};
  return Note(asRead, ReadingTrust{symbolTrust, headerTrust, kClean, 0}, b);
}

void BlockEvidence::Weigh(const PageDamage& damage, int b) {
  pageDamage_ = damage;
  // Only values read through damage are weighed by the page's: a block read clean, or not at
  // all, vouches for what it did.
  if (readThroughDamage_) Vouch(b);
}

bool BlockEvidence::Note(const BlockReading& asRead, const ReadingTrust& trust, int b) {
  if (asRead.symbolCount <= 0) return vouched_.has_value();
  const auto used = sightings_.begin() + count_;
  auto same = std::find_if(sightings_.begin(), used, [&](const Sighting& s) { return s.reading == asRead; });
  if (same == used) {
    if (count_ == kMostSightings) return vouched_.has_value();
    same = sightings_.begin() + count_++;
    *same = Sighting{asRead, 0, {}, {}};
  }
  ++same->seen;
  for (int i = 0; i < kBlockSymbols; ++i) {
    if (asRead.IsPresent(i)) {
      const std::array<RowRead, 3> rows{trust.symbolRows[i], trust.headerRows[0], trust.headerRows[1]};
      same->symbols[i].Add(trust.symbols[i], trust.symbolDamage[i], rows);
    }
  }
  if (asRead.blockNumber == b) same->header.Add(trust.header, trust.headerDamage, trust.headerRows);
  CountLikeDamage();
  Vouch(b);
  return vouched_.has_value();
}

void BlockEvidence::Support::Add(int readTrust, std::uint64_t readDamage, std::span<const RowRead> readRows) {
  if (seen == 0) {
    damage = readDamage;
    std::copy_n(readRows.begin(), std::min(readRows.size(), rows.size()), rows.begin());
  }
  alike = alike && readDamage != 0 && readDamage == damage;
  trust += readTrust;
  ++seen;
}

void BlockEvidence::CountLikeDamage() {
  damagedValues_ = 0;
  alikeValues_ = 0;
  for (int index = 0; index < count_; ++index) {
    const Sighting& s = sightings_[static_cast<std::size_t>(index)];
    if (s.header.damage != 0) readThroughDamage_ = true;
    for (const Support& v : s.symbols) {
      if (v.damage != 0) readThroughDamage_ = true;
      if (v.seen < 2 || v.damage == 0) continue;
      ++damagedValues_;
      if (v.alike) ++alikeValues_;
    }
  }
}

BlockEvidence::Chosen BlockEvidence::All() const {
  Chosen all;
  for (int i = 0; i < count_; ++i) all[static_cast<std::size_t>(i)] = true;
  return all;
}

void BlockEvidence::Vouch(int b) {
  vouched_ = VouchedBy(All(), b);
  // Two data each vouched for by its own readings: at one place or more each (disputed), at
  // two or more each (contested); each compared with the first such data.
  std::optional<BlockReading> once;
  std::optional<BlockReading> twice;
  contested_ = false;
  disputed_ = false;
  const auto differs = [](const BlockReading& a, const BlockReading& b) {
    return a.data != b.data || a.checkByte != b.checkByte;
  };
  for (int i = 0; i < count_; ++i) {
    const BlockReading& value = sightings_[static_cast<std::size_t>(i)].reading;
    if (value.blockNumber != b || !IsValidBlock(value, b)) continue;
    const int places = PlacesVouchedAlone(value, b);
    if (places >= 1) {
      if (!once) once = value;
      else if (differs(*once, value)) disputed_ = true;
    }
    if (places >= kContestingPlaces) {
      if (!twice) twice = value;
      else if (differs(*twice, value)) contested_ = true;
    }
  }
}

bool BlockEvidence::VouchedAlone(const BlockReading& value, int b, int places) const {
  const int vouchedAt = PlacesVouchedAlone(value, b, places);
  return vouchedAt >= places;
}

int BlockEvidence::PlacesVouchedAlone(const BlockReading& value, int b, int least) const {
  // The value with every reading that agrees with it, and no other.
  Chosen agreeing;
  int seen = 0;
  for (int j = 0; j < count_; ++j) {
    const Sighting& other = sightings_[static_cast<std::size_t>(j)];
    bool agrees = other.reading.blockNumber != b || other.reading.checkByte == value.checkByte;
    for (int k = 0; k < kBlockSymbols && agrees; ++k) {
      agrees = !other.reading.IsPresent(k) || other.reading.Symbol(k) == value.Symbol(k);
    }
    agreeing[static_cast<std::size_t>(j)] = agrees;
    if (agrees) seen += other.seen;
  }
  if (seen < least) return 0;
  const std::optional<BlockReading> alone = VouchedBy(agreeing, b);
  return alone && alone->data == value.data && alone->checkByte == value.checkByte ? seen : 0;
}

bool BlockEvidence::ReadThroughLikeDamage(const BlockReading& value, int b) const {
  const LikeDamageScale scale = ScaleOf(pageDamage_);
  std::array<ValueSupport, kBlockSymbols> symbols{};
  ValueSupport header;
  for (int index = 0; index < count_; ++index) {
    const Sighting& s = sightings_[static_cast<std::size_t>(index)];
    for (int i = 0; i < kBlockSymbols; ++i) {
      if (s.reading.IsPresent(i) && s.reading.Symbol(i) == value.Symbol(i)) symbols[i].Add(s.symbols[i], scale);
    }
    if (s.reading.blockNumber == b && s.reading.checkByte == value.checkByte) header.Add(s.header, scale);
  }
  return header.LikeDamage() ||
         std::any_of(symbols.begin(), symbols.end(), [](const ValueSupport& v) { return v.LikeDamage(); });
}

bool BlockEvidence::Stands(const BlockReading& value, int b, bool onePrintShown) const {
  if (ReadThroughLikeDamage(value, b)) return false;
  if (!onePrintShown && !VouchedAlone(value, b, 1)) return false;
  const int places = onePrintShown ? kContestingPlaces : 1;
  for (int i = 0; i < count_; ++i) {
    const BlockReading& other = sightings_[static_cast<std::size_t>(i)].reading;
    if (other.blockNumber != b || !IsValidBlock(other, b)) continue;
    if (other.data == value.data && other.checkByte == value.checkByte) continue;
    if (VouchedAlone(other, b, places)) return false;
  }
  return true;
}

std::optional<BlockReading> BlockEvidence::VouchedBy(const Chosen& chosen, int b) const {
  // Support is trust, plus the agreement of every reading after the first; a value read only
  // through one damaged row, however often, has the support of one reading.
  const LikeDamageScale scale = ScaleOf(pageDamage_);
  std::array<std::array<ValueSupport, 8>, kBlockSymbols> symbolValues{};
  // The check bytes read, one at most for each sighting: the other values of the 256 have none.
  std::array<std::uint8_t, kMostSightings> checkBytes{};
  std::array<ValueSupport, kMostSightings> checkValues{};
  std::size_t checks = 0;
  for (int index = 0; index < count_; ++index) {
    if (!chosen[static_cast<std::size_t>(index)]) continue;
    const Sighting& s = sightings_[static_cast<std::size_t>(index)];
    for (int i = 0; i < kBlockSymbols; ++i) {
      if (s.reading.IsPresent(i)) symbolValues[i][s.reading.Symbol(i)].Add(s.symbols[i], scale);
    }
    if (s.reading.blockNumber != b) continue;
    const auto read = checkBytes.begin() + static_cast<std::ptrdiff_t>(checks);
    const std::size_t at =
        static_cast<std::size_t>(std::find(checkBytes.begin(), read, s.reading.checkByte) - checkBytes.begin());
    if (at == checks) checkBytes[checks++] = s.reading.checkByte;
    checkValues[at].Add(s.header, scale);
  }
  std::array<std::array<int, 8>, kBlockSymbols> symbolSupport{};
  std::array<int, kMostSightings> checkSupport{};
  for (int i = 0; i < kBlockSymbols; ++i) {
    for (std::size_t v = 0; v < 8; ++v) symbolSupport[i][v] = symbolValues[i][v].Total();
  }
  for (std::size_t j = 0; j < checks; ++j) checkSupport[j] = checkValues[j].Total();

  std::array<Leader, kBlockSymbols + 1> leaders;
  for (int i = 0; i < kBlockSymbols; ++i) leaders[i] = LeaderOf(symbolSupport[i]);
  leaders[kCheckItem] = LeaderOf(checkSupport);
  if (leaders[kCheckItem].value >= 0)
    leaders[kCheckItem].value = checkBytes[static_cast<std::size_t>(leaders[kCheckItem].value)];

  double doubt = 0;  // the odds, summed, that a value short of the margin is wrong
  std::bitset<56> weakBits;
  for (int item = 0; item <= kCheckItem; ++item) {
    const Leader& leader = leaders[item];
    if (leader.value < 0) return std::nullopt;
    if (leader.margin >= kVouchingMargin) continue;
    doubt += kDoubtOfMargin[leader.margin];
    const int first = item == kCheckItem ? 48 : 3 * item;
    const int width = item == kCheckItem ? 8 : 3;
    for (int bit = first; bit < first + width; ++bit) weakBits[bit] = true;
  }
  if (doubt * MissedShare(weakBits) > kLargestDoubt) return std::nullopt;

  BlockReading formed;
  formed.blockNumber = b;
  for (int i = 0; i < kBlockSymbols; ++i) {
    formed.SetSymbol(i, leaders[i].value);
    formed.SetPresent(i, true);
  }
  formed.symbolCount = kBlockSymbols;
  formed.checkByte = static_cast<std::uint8_t>(leaders[kCheckItem].value);
  if (!IsValidBlock(formed, b)) return std::nullopt;
  return formed;
}

bool NoteBlockReadings(std::span<BlockEvidence> evidence, int b, const BlockReading& reading,
                       const BlockReading& nextReading, const ValueTrust& trust) {
  if (b < 0 || std::cmp_greater_equal(b, evidence.size())) return false;
  // An assembly from vouched data that did not change would fail again as it did before.
  const auto changes = [](BlockEvidence& e, const auto& act) {
    const BlockReading* before = e.Vouched();
    const std::optional<BlockReading> was = before != nullptr ? std::optional(*before) : std::nullopt;
    act();
    const BlockReading* after = e.Vouched();
    return after != nullptr && (!was || *was != *after);
  };
  BlockEvidence& own = evidence[static_cast<std::size_t>(b)];
  own.CountSymbols(trust.symbolsRead, trust.symbolsMisread);
  bool changed = reading.blockNumber == b && changes(own, [&] {
    own.Note(reading,
             {trust.symbols, trust.header, trust.symbolDamage, trust.headerDamage, trust.symbolRows, trust.headerRows},
             b);
  });
  if (std::cmp_less(b + 1, evidence.size())) {
    BlockEvidence& next = evidence[static_cast<std::size_t>(b) + 1];
    const BlockEvidence::ReadingTrust runOver{trust.nextSymbols, 0, trust.nextSymbolDamage, 0,
                                              trust.nextSymbolRows, trust.headerRows};
    if (changes(next, [&] { next.Note(nextReading, runOver, b + 1); })) {
      changed = true;
    }
  }

  // Until a block's worth of symbols is read, the page is taken to be as damaged as assumed.
  const PageDamage assumed{};
  double read = kBlockDataSymbols;
  double misread = kBlockDataSymbols * assumed.misread;
  int damaged = 0;
  int alike = 0;
  for (const BlockEvidence& e : evidence) {
    read += e.SymbolsRead();
    misread += e.SymbolsMisread();
    damaged += e.DamagedValues();
    alike += e.AlikeValues();
  }
  const PageDamage now{misread / read, 2 * alike > damaged};
  // The share misread moves with every reading; only a change of the odds it gives, or of
  // whether the damage is alike, changes what is vouched for.
  const PageDamage& before = own.Damage();
  if (now.alike == before.alike && OneReadingAt(now.misread) == OneReadingWeighedAt(before.misread)) return changed;
  for (std::size_t slot = 0; slot < evidence.size(); ++slot) {
    BlockEvidence& e = evidence[slot];
    if (changes(e, [&] { e.Weigh(now, static_cast<int>(slot)); })) changed = true;
  }
  return changed;
}

}  // namespace orla
