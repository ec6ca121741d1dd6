#pragma once
// The data of one block, from the bits of its used cells to a reading: the bits are cut into
// 3-bit symbols and the symbols into rows of codewords; the first six data symbols form the
// block header (block number, X, check byte) and the rest are payload symbols, placed from
// symbol X of the block on and running over into the next block.

#include <array>
#include <cstdint>
#include <span>

#include "block_reading.h"

namespace orla {

inline constexpr int kBlockDataBits = 144;  // 16 cells of 9 bits
inline constexpr int kBlockDataBytes = kBlockDataBits / 8;
inline constexpr int kBlockDataSymbols = kBlockDataBits / 3;
inline constexpr int kMostBlockRows = (kBlockDataSymbols + 6) / 7;

struct BlockRows {
  std::array<int, kMostBlockRows> lengths{};
  int count = 0;
};

// Rows of 7 symbols; a remainder of 3 or more is a short last row, and a remainder of 1 or 2
// shares the last full row's place as two rows of 4 and 4 or 4 and 5. Nothing (count 0) for
// 1 or 2 symbols, which make no codeword, or for more than a block holds.
BlockRows BlockRowShape(int symbols);

// A codeword as decoded: its length, and the symbols its correction changed.
struct RowRead {
  std::uint8_t length = 0;  // 0: no row
  std::uint8_t corrected = 0;
  friend bool operator==(const RowRead&, const RowRead&) = default;
};

// How far each value of a block read can be trusted: the CodewordTrust of the codeword it
// came from, and no more than that of the header rows that placed it; 0 for a value not read.
struct ValueTrust {
  int header = 0;  // rows 0 and 1: block number, X and check byte
  std::array<std::uint8_t, kBlockSymbols> symbols{};
  std::array<std::uint8_t, kBlockSymbols> nextSymbols{};
  // For each value, the row it came from as read, told apart by a fingerprint, when that row
  // needed correcting; 0 for a value of a row read clean. Copies of a block damaged alike (a
  // printer that drops the same dots in every copy) read alike before correction, and a row
  // corrected into another codeword is then corrected alike in every copy: a value from such a
  // row is the same damage read again, and agrees with nothing.
  std::uint64_t headerDamage = 0;
  std::array<std::uint64_t, kBlockSymbols> symbolDamage{};
  std::array<std::uint64_t, kBlockSymbols> nextSymbolDamage{};
  // The same damage read again is worth one reading, whose odds hang on how heavily the page
  // is damaged: so each value keeps the shape of its row, and the reading the damage it shows.
  std::array<RowRead, 2> headerRows{};
  std::array<RowRead, kBlockSymbols> symbolRows{};
  std::array<RowRead, kBlockSymbols> nextSymbolRows{};
  int symbolsRead = 0;
  int symbolsMisread = 0;  // corrected, or the fewest that defeat a row that could not be
};

}  // namespace orla

// Decodes `bitCount` bits (0 to 144) of `bits` into this block's reading and the payload
// symbols that run over into the next block. 0 when the reading has a block number and a
// payload symbol or the next reading has a symbol, else 1. Both readings are cleared first.
// `trust`, when given, tells how far each value decoded can be trusted.
int DecodeBlockData(int bitCount, BlockReading& reading, std::span<const std::uint8_t> bits, BlockReading& next,
                    orla::ValueTrust* trust = nullptr);
