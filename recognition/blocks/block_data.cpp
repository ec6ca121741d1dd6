/*
 * Turns the bits of one block into its reading: BlockRowShape picks the codeword rows, each row is
 * corrected, the first six data symbols form the header, and PayloadWriter stores the rest from
 * symbol X on, spilling into the next reading. ValueTrust gathers each value's trust, damage and
 * row shape on the way.
 */
#include "block_data.h"

#include <algorithm>

#include "bit_fields.h"
#include "codeword.h"

namespace orla {

BlockRows BlockRowShape(int symbols) {
  BlockRows rows;
  if (symbols < 0 || symbols > kBlockDataSymbols) return rows;
  const int full = symbols / 7;
  const int rest = symbols % 7;
  // A remainder of 1 or 2 cannot stand as a row, so it joins the last full row: 16 symbols give 7,
  // then 9 split as 4 and 5.
  if (rest == 1 || rest == 2) {
    if (full == 0) return rows;
    for (int i = 0; i < full - 1; ++i) rows.lengths[rows.count++] = 7;
    rows.lengths[rows.count++] = (rest + 7) / 2;
    rows.lengths[rows.count++] = rest + 7 - (rest + 7) / 2;
    return rows;
  }
  for (int i = 0; i < full; ++i) rows.lengths[rows.count++] = 7;
  if (rest >= 3) rows.lengths[rows.count++] = rest;
  return rows;
}

}  // namespace orla

namespace {

constexpr int kHeaderSymbols = 6;

// FNV-1a over the row's place in the block and its symbols as read; never 0.
std::uint64_t RowFingerprint(int row, std::span<const std::uint8_t> symbols) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  mix(static_cast<std::uint8_t>(row));
  for (const std::uint8_t symbol : symbols) mix(symbol);
  // 0 is kept for a row read clean, so a hash that lands on 0 becomes 1.
  return hash == 0 ? 1 : hash;
}

// Where the next payload symbol goes: symbol `at` of this block's reading, or once that is
// full, of the next block's. Symbols past the next block's end belong to no reading the
// caller keeps and are dropped.
class PayloadWriter {
 public:
  PayloadWriter(BlockReading& reading, BlockReading& next) : reading_(reading), next_(next) {}

  void MoveTo(int at) { at_ = at; }

  void Put(std::uint8_t value, int trust, std::uint64_t damage, orla::RowRead row) {
    if (at_ >= orla::kBlockSymbols) {
      if (inNext_) return;
      inNext_ = true;
      at_ = 0;
    }
    BlockReading& target = inNext_ ? next_ : reading_;
    target.SetSymbol(at_, value);
    if (!target.IsPresent(at_)) {
      target.SetPresent(at_, true);
      ++target.symbolCount;
    }
    auto& trusts = inNext_ ? trust_.nextSymbols : trust_.symbols;
    trusts[at_] = static_cast<std::uint8_t>(std::min(trust, trust_.header));
    (inNext_ ? trust_.nextSymbolDamage : trust_.symbolDamage)[at_] = damage;
    (inNext_ ? trust_.nextSymbolRows : trust_.symbolRows)[at_] = row;
    ++at_;
  }

  orla::ValueTrust& Trust() { return trust_; }

  // A failed row still takes up its positions: they stay absent.
  void Skip(int count) {
    at_ += count;
    if (at_ > orla::kBlockSymbols && !inNext_) {
      inNext_ = true;
      at_ -= orla::kBlockSymbols;
    }
  }

 private:
  BlockReading& reading_;
  BlockReading& next_;
  int at_ = 0;
  bool inNext_ = false;
  orla::ValueTrust trust_{};
};

}  // namespace

int DecodeBlockData(int bitCount, BlockReading& reading, std::span<const std::uint8_t> bits, BlockReading& next,
                    orla::ValueTrust* trust) {
  if (trust != nullptr) *trust = orla::ValueTrust{};
  reading = BlockReading{};
  next = BlockReading{};
  if (bitCount < 0 || bitCount > orla::kBlockDataBits || bits.size() < static_cast<std::size_t>(orla::kBlockDataBytes))
    return 1;
  // Rounded up to whole symbols: 144 bits give 48 symbols, 10 bits give 4.
  const int symbols = (bitCount + 2) / 3;
  const orla::BlockRows rows = orla::BlockRowShape(symbols);
  if (rows.count == 0) return 1;

  std::array<std::uint8_t, orla::kBlockDataSymbols> work{};
  UnpackBitFields(bits.data(), 0, symbols, work.data());

  PayloadWriter writer(reading, next);
  int header = 0;
  int headerSymbols = 0;
  int rowStart = 0;
  for (int i = 0; i < rows.count; ++i) {
    const int n = rows.lengths[i];
    const int k = orla::CodewordDataSymbols(n);
    const std::span<std::uint8_t> row(work.data() + rowStart, static_cast<std::size_t>(n));
    rowStart += n;
    const std::uint64_t asRead = RowFingerprint(i, row);
    const int corrected = orla::CorrectCodeword(row);
    writer.Trust().symbolsRead += n;
    writer.Trust().symbolsMisread += corrected >= 0 ? corrected : (n - k) / 2 + 1;
    if (corrected < 0) {
      // Rows 0 and 1 carry the header; without them the block number and X are unknown, so the
      // block is rejected.
      if (i < 2) return 1;
      // A later failed row still advances the writer, so the payload behind it keeps its place.
      writer.Skip(k);
      continue;
    }
    const int rowTrust = orla::CodewordTrust(n, corrected);
    const orla::RowRead rowRead{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(corrected)};
    if (i < 2) writer.Trust().headerRows[i] = rowRead;
    const std::uint64_t damage = corrected > 0 ? asRead : 0;
    int d = 0;
    if (i == 0) writer.Trust().header = rowTrust;
    if (i == 1) writer.Trust().header = std::min(writer.Trust().header, rowTrust);
    // The header is the same damage read again when its rows are.
    if (i < 2 && damage != 0) {
      std::uint64_t& header = writer.Trust().headerDamage;
      // Each damaged header row is folded in with the FNV prime, so the value stays 0 only while
      // both header rows read clean.
      header = header * 1099511628211ull + damage;
      if (header == 0) header = 1;
    }
    if (i < 2) {
      while (d < k && headerSymbols < kHeaderSymbols) {
        // The six symbols form an 18-bit number, first symbol highest: symbols 1 2 3 4 5 6 give
        // 42798, so block number 10 (bits 12 to 17), X 7 (bits 8 to 11) and check byte 46 (bits 0
        // to 7).
        header = header * 8 + row[d++];
        if (++headerSymbols == kHeaderSymbols) {
          reading.blockNumber = (header >> 12) & 0x3F;
          reading.checkByte = static_cast<std::uint8_t>(header & 0xFF);
          writer.MoveTo((header >> 8) & 0xF);
        }
      }
      // When row 0 holds fewer than six data symbols, the header runs on into row 1 and nothing of
      // row 0 reaches the payload.
      if (headerSymbols < kHeaderSymbols) continue;
    }
    for (; d < k; ++d) writer.Put(row[d], rowTrust, damage, rowRead);
  }
  if (trust != nullptr) *trust = writer.Trust();

  // A block counts when it placed a payload symbol under a number from 0 to 99, or spilled a
  // symbol into the next block.
  const bool numbered = reading.symbolCount > 0 && reading.blockNumber >= 0 && reading.blockNumber <= 99;
  return numbered || next.symbolCount > 0 ? 0 : 1;
}
