#include "two_prints.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace orla::pattern {

// Names a record by its fields in failure messages, instead of its bytes.
void PrintTo(const PatternRecord& r, std::ostream* out) {
  *out << r.timeStamp << " | " << r.serialNumber << " | " << r.macAddress << " | " << r.userName << " | " << r.jobName
       << " | " << r.description;
}

namespace {

bool AnyDark(const GreyPage& page, int fromY, int toY) {
  for (int y = fromY; y < toY; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.at(x, y) < 128) return true;
  return false;
}

// A page of three prints holds three records, the second and the third each related to the
// first as the case says and no two alike, over a quarter A4 page; laid far apart, each band
// of a third of the page carries a print. The records do not depend on the resolution.
TEST(ThreePrintPages, HoldThreeRecordsRelatedAsTheCaseSays) {
  for (const TwoPrintCase& c : ThreePrintCases()) {
    if (c.dpi != 300) continue;
    for (const std::uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      const TwoPrintPage made = MakeTwoPrintPage(c, Compression::Plain, seed);
      ASSERT_TRUE(made.ok()) << made.error;
      ASSERT_TRUE(made.third.has_value());
      const PatternRecord& first = made.first;
      for (const PatternRecord* other : {&made.second, &*made.third}) {
        EXPECT_NE(*other, first);
        PatternRecord asFirst = *other;
        switch (c.relation) {
          case RecordRelation::Different:
            EXPECT_NE(other->macAddress, first.macAddress);
            break;
          case RecordRelation::TimeOnly:
            asFirst.timeStamp = first.timeStamp;
            EXPECT_EQ(asFirst, first);
            break;
          case RecordRelation::OneOrTwoBlocks: {
            asFirst.serialNumber = first.serialNumber;
            EXPECT_EQ(asFirst, first);
            ASSERT_EQ(other->serialNumber.size(), first.serialNumber.size());
            int changed = 0;
            for (std::size_t k = 0; k < first.serialNumber.size(); ++k)
              changed += other->serialNumber[k] != first.serialNumber[k] ? 1 : 0;
            EXPECT_GE(changed, 1);
            EXPECT_LE(changed, 2);
            break;
          }
        }
      }
      EXPECT_NE(*made.third, made.second);

      EXPECT_EQ(made.page.width, 1240);
      EXPECT_EQ(made.page.height, 1754);
      const int parts = c.layout == TwoPrintLayout::Far ? 3 : 1;
      for (int part = 0; part < parts; ++part)
        EXPECT_TRUE(AnyDark(made.page, part * made.page.height / parts, (part + 1) * made.page.height / parts))
            << "part " << part << " of " << parts;
    }
  }
}

// A page whose first print alone is gzip is, on the gzip run, the all-gzip page of the same
// case; on the plain run it is neither that nor the all-plain page.
TEST(ThreePrintPages, OnlyTheFirstPrintIsGzipWhereTheCaseSaysSo) {
  for (const TwoPrintCase& c : ThreePrintCases()) {
    if (!c.firstGzip || c.dpi != 300) continue;
    TwoPrintCase allAlike = c;
    allAlike.firstGzip = false;
    SCOPED_TRACE(c.name);
    const std::uint64_t seed = 2;
    const GreyPage gzip = MakeTwoPrintPage(c, Compression::Gzip, seed).page;
    EXPECT_EQ(gzip.pixels, MakeTwoPrintPage(allAlike, Compression::Gzip, seed).page.pixels);
    const GreyPage mixed = MakeTwoPrintPage(c, Compression::Plain, seed).page;
    EXPECT_NE(mixed.pixels, MakeTwoPrintPage(allAlike, Compression::Plain, seed).page.pixels);
    EXPECT_NE(mixed.pixels, gzip.pixels);
  }
}

// A sparse page holds each record once: every dot of one copy of the first in the page's left
// half and of the second in its right half, no more.
TEST(TwoPrintPages, SparsePrintsHoldOneCopyOfEachRecord) {
  for (const TwoPrintCase& c : TwoPrintCases()) {
    if (c.layout != TwoPrintLayout::FarSparse) continue;
    for (const std::uint64_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      const TwoPrintPage made = MakeTwoPrintPage(c, Compression::Plain, seed);
      ASSERT_TRUE(made.ok()) << made.error;
      const auto dotPixels = [&](const PatternRecord& record) {
        std::size_t dots = 0;
        for (const EncodedBlock& block : EncodePattern(record, {.payload = {.compression = Compression::Plain}}).blocks)
          dots += BlockDots(block).size();
        const std::size_t side = c.dpi == 300 ? 2 : 3;
        return dots * side * side;
      };
      std::size_t left = 0, right = 0;
      for (int y = 0; y < made.page.height; ++y)
        for (int x = 0; x < made.page.width; ++x)
          if (made.page.at(x, y) == 0) ++(x < made.page.width / 2 ? left : right);
      EXPECT_EQ(left, dotPixels(made.first));
      EXPECT_EQ(right, dotPixels(made.second));
    }
  }
}

// Two-print pages carry no third record.
TEST(TwoPrintPages, HoldTwoRecords) {
  const TwoPrintPage made = MakeTwoPrintPage(TwoPrintCases().front(), Compression::Plain, 1);
  ASSERT_TRUE(made.ok()) << made.error;
  EXPECT_FALSE(made.third.has_value());
}

}  // namespace
}  // namespace orla::pattern
