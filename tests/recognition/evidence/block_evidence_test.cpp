// What a page vouches for about one block: readings as read, each value weighed by how it was
// decoded and by how many readings agree, against the rule that a wrong value must have no
// plausible way past the block's check byte.

#include "block_evidence.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "bit_fields.h"
#include "block_check.h"
#include "block_reading_expect.h"
#include "codeword.h"
#include "payload.h"

namespace {

using orla::test::MakeReading;
using Values = std::array<std::optional<int>, 16>;

constexpr int kBlock = 7;
// The block's 16 symbols; its check byte follows from them.
constexpr std::array<int, 16> kSymbols{0, 4, 4, 3, 2, 5, 3, 6, 1, 7, 0, 2, 6, 7, 4, 5};

const int kClean = orla::CodewordTrust(7, 0);            // 8
const int kCleanLastRow = orla::CodewordTrust(6, 0);     // 4
const int kCorrectedLastRow = orla::CodewordTrust(6, 1);  // 1
const int kCorrectedTwice = orla::CodewordTrust(7, 2);    // 2

int TrueCheckByte() {
  Values all;
  for (std::size_t i = 0; i < 16; ++i) all[i] = kSymbols[i];
  return orla::CheckByteOf(MakeReading(kBlock, all));
}

// A reading of the block with its true symbols at `at` (all 16 when empty), `changes` applied,
// and the check byte when it has the header.
struct Read {
  std::vector<int> at{};
  std::vector<std::pair<int, int>> changes{};  // symbol, value
  bool header = true;
  int symbolTrust = kClean;
  int lastRowTrust = kCleanLastRow;
  int headerTrust = kClean;
  int checkByte = -1;  // -1: the true one
  std::uint64_t lastRowDamage = 0;  // the last row as read, when it was corrected
  orla::RowRead lastRow{6, 0};
};

bool NoteAll(orla::BlockEvidence& evidence, const std::vector<Read>& reads, int b = kBlock) {
  bool vouched = false;
  for (const Read& r : reads) {
    Values values;
    std::vector<int> at = r.at;
    if (at.empty())
      for (int i = 0; i < 16; ++i) at.push_back(i);
    for (int i : at) values[static_cast<std::size_t>(i)] = kSymbols[static_cast<std::size_t>(i)];
    for (const auto& [i, v] : r.changes) values[static_cast<std::size_t>(i)] = v;
    const BlockReading reading =
        MakeReading(r.header ? b : -1, values, r.header ? (r.checkByte >= 0 ? r.checkByte : TrueCheckByte()) : 0);
    std::array<std::uint8_t, 16> trust{};
    std::array<std::uint64_t, 16> damage{};
    std::array<orla::RowRead, 16> rows{};
    for (std::size_t i = 0; i < 16; ++i) {
      trust[i] = static_cast<std::uint8_t>(i >= 12 ? r.lastRowTrust : r.symbolTrust);
      damage[i] = i >= 12 ? r.lastRowDamage : 0;
      if (i >= 12) rows[i] = r.lastRow;
    }
    vouched = evidence.Note(reading, {trust, r.headerTrust, damage, 0, rows}, b);
  }
  return vouched;
}

TEST(BlockEvidence, VouchesOnlyWhereChanceCannotPlausiblyHaveMadeTheData) {
  const Read clean{};
  const Read lastRowCorrected{.lastRowTrust = kCorrectedLastRow};
  const Read symbol3Other{.changes = {{3, 6}}};
  const struct {
    const char* name;
    std::vector<Read> reads;
    bool vouched;
  } cases[] = {
      {"one clean reading", {clean}, true},
      {"one reading whose 6-symbol last row was corrected once", {lastRowCorrected}, false},
      {"two such readings that agree", {lastRowCorrected, lastRowCorrected}, true},
      {"one reading corrected twice in every row",
       {{.symbolTrust = kCorrectedTwice, .lastRowTrust = kCorrectedTwice, .headerTrust = kCorrectedTwice}}, false},
      {"three such readings that agree",
       {{.symbolTrust = kCorrectedTwice, .lastRowTrust = kCorrectedTwice, .headerTrust = kCorrectedTwice},
        {.symbolTrust = kCorrectedTwice, .lastRowTrust = kCorrectedTwice, .headerTrust = kCorrectedTwice},
        {.symbolTrust = kCorrectedTwice, .lastRowTrust = kCorrectedTwice, .headerTrust = kCorrectedTwice}},
       true},
      {"two clean readings that disagree in symbol 3", {clean, symbol3Other}, false},
      {"two clean readings against one other", {clean, symbol3Other, clean}, true},
      {"a clean reading whose check byte does not hold", {{.checkByte = TrueCheckByte() ^ 0x10}}, false},
      {"this block's symbols 0 to 9 and the check byte, the run-over of the block before for 10 to 15",
       {{.at = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {.at = {10, 11, 12, 13, 14, 15}, .header = false}}, true},
      {"no reading of symbol 9", {{.at = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}}}, false},
      // One weak value is enough: an error in one symbol alone never passes the check byte.
      {"symbol 9 from a single reading corrected twice",
       {{.at = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}}, {.at = {9}, .header = false, .symbolTrust = 2}},
       true},
      {"symbol 9 from a single reading corrected twice, and wrong",
       {{.at = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}},
        {.at = {9}, .changes = {{9, 1}}, .header = false, .symbolTrust = 2}},
       false},
      // Two weak neighbours cover six different bit places of their bytes: no error of theirs
      // cancels in the XOR. Symbols 2 and 10 lie on the same places, a byte's 8 bits apart.
      // (Every other value here is strong, the last row's too.)
      {"weak symbols 2 and 3",
       {{.at = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, .lastRowTrust = kClean},
        {.at = {2, 3}, .header = false, .symbolTrust = 1}},
       true},
      {"weak symbols 2 and 10",
       {{.at = {0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}, .lastRowTrust = kClean},
        {.at = {2, 10}, .header = false, .symbolTrust = 1}},
       false},
  };
  for (const auto& c : cases) {
    orla::BlockEvidence evidence;
    EXPECT_EQ(NoteAll(evidence, c.reads), c.vouched) << c.name;
    ASSERT_EQ(evidence.Vouched() != nullptr, c.vouched) << c.name;
    if (!c.vouched) continue;
    const BlockReading& v = *evidence.Vouched();
    EXPECT_EQ(v.blockNumber, kBlock) << c.name;
    EXPECT_EQ(v.symbolCount, 16) << c.name;
    EXPECT_EQ(v.checkByte, TrueCheckByte()) << c.name;
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(ReadBits(v.data.data(), 3 * i), kSymbols[static_cast<std::size_t>(i)]) << c.name << ", symbol " << i;
  }
}

TEST(BlockEvidence, BlockZeroMustAnnounceAPayloadTheSlotsCanCarry) {
  for (const int length : {24, 600, 601, 6261}) {
    const std::array<std::uint8_t, 6> bytes{static_cast<std::uint8_t>(length & 0xFF),
                                            static_cast<std::uint8_t>(length >> 8), 24, 0, 0x41, 0x42};
    const BlockReading reading = orla::test::FullReading(0, bytes, orla::pattern::CheckByte(bytes));
    std::array<std::uint8_t, 16> trust;
    trust.fill(static_cast<std::uint8_t>(kClean));
    orla::BlockEvidence evidence;
    EXPECT_EQ(evidence.Note(reading, trust, kClean, 0), length <= 600) << length;
    EXPECT_EQ(orla::IsValidBlock(reading, 0), length <= 600) << length;
  }
}

// Once a block has 16 different readings a further one is not kept: none already noted gives
// way, so what argued against a value goes on arguing.
TEST(BlockEvidence, ReadingsPastTheRoomForThemAddNothing) {
  orla::BlockEvidence evidence;
  std::vector<Read> others;
  for (int k = 0; k < 16; ++k) {
    others.push_back({.at = {k},
                      .changes = {{k, (kSymbols[static_cast<std::size_t>(k)] + 1) % 8}},
                      .header = false,
                      .symbolTrust = 1});
  }
  EXPECT_FALSE(NoteAll(evidence, others));
  EXPECT_EQ(evidence.Sightings().size(), 16u);
  EXPECT_FALSE(NoteAll(evidence, {Read{}, Read{}}));
  EXPECT_EQ(evidence.Sightings().size(), 16u);

  // The same readings before the others are kept, and carry the block.
  orla::BlockEvidence early;
  EXPECT_TRUE(NoteAll(early, {Read{}, Read{}}));
  EXPECT_TRUE(NoteAll(early, others));
}

TEST(BlockEvidence, AValueReadOnlyThroughTheSameDamageIsOneReading) {
  // A printer that drops the same dots in every copy lays the same damage in each: its last row
  // read alike, and corrected alike, however often it is read. Copies damaged independently
  // read a short row alike now and then, at two places.
  const Read damaged{.lastRowTrust = kCorrectedLastRow, .lastRowDamage = 0xD1, .lastRow = {6, 1}};
  const Read otherDamage{.lastRowTrust = kCorrectedLastRow, .lastRowDamage = 0xD2, .lastRow = {6, 1}};
  const Read clean{};
  const struct {
    const char* name;
    std::vector<Read> reads;
    bool vouched;
  } cases[] = {
      {"the same damage at three places", {damaged, damaged, damaged}, false},
      {"the same damage at four places", {damaged, damaged, damaged, damaged}, false},
      {"the same damage at two places", {damaged, damaged}, true},
      {"the same damage at three places, other damage at a fourth", {damaged, damaged, damaged, otherDamage}, true},
      {"the same damage at three places, a fourth read clean", {damaged, damaged, damaged, clean}, true},
  };
  for (const auto& c : cases) {
    orla::BlockEvidence evidence;
    EXPECT_EQ(NoteAll(evidence, c.reads), c.vouched) << c.name;
    Values all;
    for (std::size_t i = 0; i < 16; ++i) all[i] = kSymbols[i];
    const BlockReading value = MakeReading(kBlock, all, TrueCheckByte());
    EXPECT_EQ(evidence.ReadThroughLikeDamage(value, kBlock), !c.vouched) << c.name;
  }
}

// A page of blocks 1 to 7 whose readings are noted as the recognizer notes them, each with its
// rows as decoded: rows 0 and 1 hold the header, rows 2 to 5 symbols 0 to 11 in threes, and the
// last row, of 6 symbols, symbols 12 to 15.
class Page {
 public:
  struct Row {
    int row = 0;
    int corrected = 0;
    std::uint64_t damage = 0;  // the row as read
  };

  // Notes a reading of block b with its true data, its rows as given and every other row clean.
  bool Read(int b, const std::vector<Row>& rows) {
    Values all;
    for (std::size_t i = 0; i < 16; ++i) all[i] = kSymbols[i];
    BlockReading reading = MakeReading(b, all);
    reading.checkByte = orla::CheckByteOf(reading);
    orla::ValueTrust trust;
    trust.headerRows = {orla::RowRead{7, 0}, orla::RowRead{7, 0}};
    trust.header = orla::CodewordTrust(7, 0);
    trust.symbolsRead = 48;
    for (std::size_t i = 0; i < 16; ++i) {
      const int row = i >= 12 ? 6 : 2 + static_cast<int>(i) / 3;
      const int length = row == 6 ? 6 : 7;
      int corrected = 0;
      std::uint64_t damage = 0;
      for (const Row& r : rows) {
        if (r.row == row) std::tie(corrected, damage) = std::pair(r.corrected, r.damage);
      }
      trust.symbolRows[i] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(corrected)};
      trust.symbols[i] = static_cast<std::uint8_t>(std::min(orla::CodewordTrust(length, corrected), trust.header));
      trust.symbolDamage[i] = damage;
    }
    for (const Row& r : rows) trust.symbolsMisread += r.corrected;
    orla::NoteBlockReadings(evidence_, b, reading, BlockReading{}, trust);
    return evidence_[static_cast<std::size_t>(b)].Vouched() != nullptr;
  }

 private:
  std::array<orla::BlockEvidence, 8> evidence_{};
};

// Damage laid alike in every copy is one reading however often it is read, and the odds of one
// reading hang on how much damage there is: on a page with few misread symbols a row damaged
// past repair is rare, so a short last row corrected once in every copy of a block is likely
// right; on a page misread as heavily as CodewordTrust assumes it is not.
TEST(BlockEvidence, LikeDamageWeighsAsOneReadingAtTheDamageThePageShows) {
  const struct {
    const char* name;
    int othersMisread;  // in each reading of blocks 1 to 6, 4 readings each
    bool vouched;
  } cases[] = {
      {"the other blocks read clean", 0, true},
      {"one symbol in 48 misread in the other blocks", 1, true},
      {"one symbol in six misread in the other blocks", 8, false},
      {"no other block read", -1, false},
  };
  for (const auto& c : cases) {
    Page page;
    for (int b = 1; b <= 6 && c.othersMisread >= 0; ++b) {
      for (int copy = 0; copy < 4; ++copy) {
        // Each copy's damage its own, in a row of its own: damage that falls independently.
        std::vector<Page::Row> rows;
        for (int k = 0; k < c.othersMisread; ++k) {
          const auto damage = static_cast<std::uint64_t>(0x100 + 16 * b + copy + 4 * k);
          rows.push_back({2 + (copy + k) % 4, 1, damage});
        }
        page.Read(b, rows);
      }
    }
    bool vouched = false;
    for (int copy = 0; copy < 4; ++copy) vouched = page.Read(kBlock, {{6, 1, 0xD1}});
    EXPECT_EQ(vouched, c.vouched) << c.name;
  }
}

// Two copies of a block read alike through the same damage may be two copies damaged apart
// that happened to lose the same dots; on a page where most values read through damage at
// several places came through the same damage at each, they are the same damage read twice.
TEST(BlockEvidence, OnAPageDamagedAlikeTwoPlacesAreOneReading) {
  const struct {
    const char* name;
    bool othersAlike;
    bool vouched;
  } cases[] = {
      {"the other blocks' copies damaged apart", false, true},
      {"the other blocks' copies damaged alike", true, false},
  };
  for (const auto& c : cases) {
    Page page;
    for (int b = 1; b <= 6; ++b) {
      for (int copy = 0; copy < 2; ++copy) {
        const auto damage = static_cast<std::uint64_t>(0x100 + 16 * b + (c.othersAlike ? 0 : copy));
        page.Read(b, {{2, 2, damage}, {3, 1, damage + 1}, {4, 1, damage + 2}});
      }
    }
    bool vouched = false;
    for (int copy = 0; copy < 2; ++copy) vouched = page.Read(kBlock, {{6, 1, 0xD1}});
    EXPECT_EQ(vouched, c.vouched) << c.name;
  }
}

}  // namespace
