// The Reed-Solomon codec over GF(8) with the block format's codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ende_code.h"
#include "rs_gf8_encoder.h"

namespace {

using orla::test::EncodeGf8Codeword;
using orla::test::IsGf8Codeword;
using Word = std::vector<std::uint8_t>;

// A block code shape: n symbols in all, k of them data and n - k check symbols.
struct Code {
  int n;
  int k;
};
// Every codeword shape of the block format.
constexpr Code kBlockCodes[] = {{7, 3}, {6, 4}, {5, 3}, {4, 2}, {3, 1}};

// The arguments are k, n, 3 bits a symbol, 0xB as the field polynomial x^3 + x + 1, first root 1,
// root step 1, and n - k roots.
CEnDe_Code MakeCodec(Code code) { return CEnDe_Code(code.k, code.n, 3, 0xB, 1, 1, code.n - code.k); }

// Writes index in base 8, most significant symbol first. Index 10 with k = 3 gives {0, 1, 2}, so 0
// to 8^k - 1 visits every data word once.
Word DataWord(int index, int k) {
  Word data(k);
  for (int i = k - 1; i >= 0; --i, index >>= 3) data[i] = static_cast<std::uint8_t>(index & 7);
  return data;
}

// 8^e as a shift, for example 8^3 = 512 data words for the 7/3 code.
int Power8(int e) { return 1 << (3 * e); }

std::string Show(const Word& word) {
  std::string text;
  for (std::uint8_t s : word) text += std::to_string(s) + " ";
  return text;
}

TEST(EnDeCodeTables, HoldTheFieldAndGeneratorOfTheRecognizersParameters) {
  CEnDe_Code four(3, 7, 3, 0xB, 1, 1, 4);
  EXPECT_EQ(four.fieldMax, 7);
  // Each exp entry is a power of 2 in GF(8), doubled and reduced by 0xB past 7, so 2^3 = 8 ^ 0xB =
  // 3. The log table inverts it and holds 7 for zero.
  EXPECT_EQ(four.expTable, (Word{1, 2, 4, 3, 6, 7, 5, 0}));
  EXPECT_EQ(four.logTable, (Word{7, 0, 1, 3, 2, 6, 4, 5}));
  EXPECT_EQ(four.primInverse, 1);
  // With a = 2, (x + a)(x + a^2)(x + a^3)(x + a^4) works out to x^4 + a^3 x^3 + a^0 x^2 + a^1 x +
  // a^3, stored as exponents from the constant upward.
  EXPECT_EQ(four.generator, (Word{3, 1, 0, 3, 0}));
  EXPECT_EQ(four.dataCount, 3);
  EXPECT_EQ(four.codeLength, 7);

  CEnDe_Code two(4, 6, 3, 0xB, 1, 1, 2);
  // With two roots, (x + a)(x + a^2) = x^2 + a^4 x + a^3, which gives {3, 4, 0}.
  EXPECT_EQ(two.generator, (Word{3, 4, 0}));

  // A root step of 3 in GF(8): 3 * 5 = 15 = 1 + 2 * 7, so the Chien search steps by 5.
  CEnDe_Code stepped(3, 7, 3, 0xB, 1, 3, 4);
  EXPECT_EQ(stepped.primInverse, 5);
}

TEST(EnDeCodeDecode, KnownCodewordAndItsErrors) {
  const Word codeword{1, 2, 3, 0, 0, 1, 3};
  // The encoding is systematic: the data symbols come first and the four check symbols follow.
  EXPECT_EQ(EncodeGf8Codeword({1, 2, 3}, 4), codeword);
  CEnDe_Code codec(3, 7, 3, 0xB, 1, 1, 4);

  Word word = codeword;
  std::array<std::int32_t, 4> positions{};
  // A codeword needs no correction: the result is 0 and both the word and the positions stay
  // untouched.
  EXPECT_EQ(codec.Decode(word.data(), positions.data()), 0);
  EXPECT_EQ(word, codeword);
  EXPECT_EQ(positions, (std::array<std::int32_t, 4>{}));

  word = codeword;
  word[1] ^= 5;
  word[5] ^= 1;
  EXPECT_EQ(codec.Decode(word.data(), positions.data()), 2);
  EXPECT_EQ(word, codeword);
  // Positions may come back in any order, so the first two are sorted before the comparison.
  std::vector<std::int32_t> found(positions.begin(), positions.begin() + 2);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::int32_t>{1, 5}));
}

TEST(EnDeCodeDecode, CorrectsEverySingleErrorInEveryDataWordOfEveryBlockCode) {
  for (Code code : kBlockCodes) {
    const CEnDe_Code codec = MakeCodec(code);
    // For the 7/3 code this means 512 data words, each hit at 7 positions with 7 nonzero deltas.
    for (int index = 0; index < Power8(code.k); ++index) {
      const Word codeword = EncodeGf8Codeword(DataWord(index, code.k), code.n - code.k);
      for (int at = 0; at < code.n; ++at) {
        for (std::uint8_t delta = 1; delta < 8; ++delta) {
          Word word = codeword;
          word[at] ^= delta;
          // Filled with -7, which no position can be, so an unwritten first entry fails the check.
          std::vector<std::int32_t> positions(code.n - code.k, -7);
          ASSERT_EQ(codec.Decode(word.data(), positions.data()), 1)
              << code.n << "/" << code.k << " word " << Show(codeword) << "error at " << at;
          ASSERT_EQ(word, codeword);
          ASSERT_EQ(positions[0], at);
        }
      }
    }
  }
}

// The four-root code corrects two errors: every pair of errors in every codeword is found and
// undone, so the refusals the decoder adds never touch a word within its reach.
TEST(EnDeCodeDecode, CorrectsEveryDoubleErrorOfTheFourRootCode) {
  const Code code{7, 3};
  const CEnDe_Code codec = MakeCodec(code);
  // 512 words times 21 position pairs times 49 delta pairs, each of which must be undone exactly.
  for (int index = 0; index < Power8(code.k); ++index) {
    const Word codeword = EncodeGf8Codeword(DataWord(index, code.k), code.n - code.k);
    for (int first = 0; first < code.n; ++first) {
      for (int second = first + 1; second < code.n; ++second) {
        for (std::uint8_t firstDelta = 1; firstDelta < 8; ++firstDelta) {
          for (std::uint8_t secondDelta = 1; secondDelta < 8; ++secondDelta) {
            Word word = codeword;
            word[first] ^= firstDelta;
            word[second] ^= secondDelta;
            std::array<std::int32_t, 4> positions{};
            ASSERT_EQ(codec.Decode(word.data(), positions.data()), 2)
                << "word " << Show(codeword) << "errors at " << first << " and " << second;
            ASSERT_EQ(word, codeword);
            std::vector<std::int32_t> found(positions.begin(), positions.begin() + 2);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, (std::vector<std::int32_t>{first, second}));
          }
        }
      }
    }
  }
}

// Every word a block code can receive, codeword or not: whatever the caller accepts (a result c
// with 0 <= 2c <= n - k) is a codeword, reached by changing only reported positions, and a
// refusal leaves the word as it came.
TEST(EnDeCodeDecode, NeverAcceptsAWordThatIsNotACodeword) {
  for (Code code : kBlockCodes) {
    const CEnDe_Code codec = MakeCodec(code);
    const int parity = code.n - code.k;
    int accepted = 0;
    int refused = 0;
    std::array<std::uint8_t, 7> received{};
    // Enumerates every received word, up to 8^7 = 2097152 for the 7/3 code. Shorter codes use only
    // the first n entries of each array.
    for (int index = 0; index < Power8(code.n); ++index) {
      for (int i = code.n - 1, rest = index; i >= 0; --i, rest >>= 3) received[i] = static_cast<std::uint8_t>(rest & 7);
      std::array<std::uint8_t, 7> word = received;
      std::array<std::int32_t, 4> positions{-7, -7, -7, -7};
      const int result = codec.Decode(word.data(), positions.data());
      // A result must lie between -1 (refused) and n - k corrections.
      if (result < -1 || result > parity) FAIL() << "result " << result;
      if (result < 0) {
        if (word != received) FAIL() << "refused word changed: " << Show(Word(received.begin(), received.end()));
        ++refused;
        continue;
      }
      // A word corrected in more places than half its check symbols is left for the caller to
      // refuse, so its output is not checked here.
      if (2 * result > parity) continue;
      ++accepted;
      const std::span<const std::uint8_t> corrected(word.data(), code.n);
      if (!IsGf8Codeword(corrected, parity)) {
        FAIL() << code.n << "/" << code.k << ": " << Show(Word(received.begin(), received.begin() + code.n))
               << "-> " << Show(Word(corrected.begin(), corrected.end())) << "result " << result;
      }
      for (int at = 0; at < code.n; ++at) {
        if (word[at] == received[at]) continue;
        if (std::find(positions.begin(), positions.begin() + result, at) == positions.begin() + result) {
          FAIL() << Show(Word(received.begin(), received.begin() + code.n)) << "changed at " << at;
        }
      }
    }
    // The codewords are exactly 8^k of the words, so a larger count shows that corrected words
    // were accepted too.
    EXPECT_GT(accepted, Power8(code.k));
    EXPECT_GT(refused, 0);
  }
}

TEST(EnDeCodeDecode, ErrorLocatedInTheShortenedPartIsRefused) {
  // Two errors exceed the one correction a 5/3 word can make. Here the located error falls in the
  // symbols the 7-symbol code was shortened by, and the word is refused.
  const Word codeword{1, 2, 3, 4, 4};
  ASSERT_EQ(EncodeGf8Codeword({1, 2, 3}, 2), codeword);
  CEnDe_Code codec(3, 5, 3, 0xB, 1, 1, 2);
  Word word = codeword;
  word[0] ^= 1;
  word[1] ^= 1;
  const Word received = word;
  std::array<std::int32_t, 2> positions{};
  EXPECT_EQ(codec.Decode(word.data(), positions.data()), -1);
  EXPECT_EQ(word, received);
  EXPECT_EQ(positions, (std::array<std::int32_t, 2>{}));
}

TEST(EnDeCodeDecode, RefusesWordsAndParametersOutsideTheField) {
  CEnDe_Code codec(3, 7, 3, 0xB, 1, 1, 4);
  // 8 is not a symbol of GF(8), so the word is refused and left as it came.
  Word word{1, 2, 3, 0, 0, 1, 8};
  EXPECT_EQ(codec.Decode(word.data(), nullptr), -1);
  EXPECT_EQ(word, (Word{1, 2, 3, 0, 0, 1, 8}));
  EXPECT_EQ(codec.Decode(nullptr, nullptr), -1);

  struct Bad {
    int k, n, bits, root, step, roots;
  };
  // Each case breaks one parameter: 0 or 9 bits a symbol, a length of 8 or 0 against 7 field
  // elements, a root step of 0 or 7 (neither has an inverse mod 7), or -1 or 8 roots.
  const Bad cases[] = {
      {3, 7, 0, 1, 1, 4},  {3, 7, 9, 1, 1, 4},  {3, 8, 3, 1, 1, 4},  {3, 0, 3, 1, 1, 4},
      {3, 7, 3, 1, 0, 4},  {3, 7, 3, 1, 7, 4},  {3, 7, 3, 1, 1, -1}, {3, 7, 3, 1, 1, 8},
  };
  for (const Bad& bad : cases) {
    CEnDe_Code odd(bad.k, bad.n, bad.bits, 0xB, bad.root, bad.step, bad.roots);
    Word any{1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(odd.Decode(any.data(), nullptr), -1) << bad.bits << " " << bad.n << " " << bad.step;
    EXPECT_EQ(any, (Word{1, 0, 0, 0, 0, 0, 0}));
  }
}

TEST(EnDeCodeDecode, PositionsMayBeOmitted) {
  CEnDe_Code codec(3, 7, 3, 0xB, 1, 1, 4);
  Word word{1, 2, 3, 0, 0, 1, 3};
  word[6] ^= 2;
  // With no positions array the decoder still corrects the word in place and returns the number of
  // corrections.
  EXPECT_EQ(codec.Decode(word.data(), nullptr), 1);
  EXPECT_EQ(word, (Word{1, 2, 3, 0, 0, 1, 3}));
}

}  // namespace
