// JPEG files to packed bitmaps, through the real libjpeg on files the tests write.

#include <gtest/gtest.h>

#include <cstdlib>

#include "bmp_bytes.h"
#include "dib_view.h"
#include "halvo_pic.h"
#include "jpeg_page_reader.h"
#include "jpeg_writer.h"
#include "recording_read_progress.h"

namespace {

using orla::test::DibView;
using orla::test::EncodeJpeg;
using orla::test::FlatSamples;
using orla::test::FreeOnExit;
using orla::test::JpegKind;
using orla::test::JpegSpec;
using orla::test::TempFile;

JpegSpec Flat(JpegKind kind, int width, int height, std::vector<std::uint8_t> pixel) {
  JpegSpec spec;
  spec.kind = kind;
  spec.width = width;
  spec.height = height;
  spec.samples = FlatSamples(spec, std::move(pixel));
  return spec;
}

PackedDib LoadBytes(const std::vector<std::uint8_t>& bytes) {
  TempFile file(bytes, ".jpg");
  return LoadJpegFileAsDib(file.path().c_str());
}

void ExpectNear(const std::uint8_t* bytes, std::vector<int> expected, int tolerance) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(bytes[i], expected[i], tolerance) << "byte " << i;
  }
}

struct GeometryCase {
  JpegKind kind;
  bool progressive;
  int width, height;
  int bitCount;
  std::int64_t stride;
  std::size_t blockSize;
};

TEST(JpegPageReader, LaysOutEachKindOfFile) {
  const GeometryCase cases[] = {
      {JpegKind::Grey, false, 101, 10, 8, 104, 104 * 10 + 40 + 1024},
      {JpegKind::Grey, true, 101, 10, 8, 104, 104 * 10 + 40 + 1024},
      {JpegKind::Rgb, false, 3, 1, 24, 12, 12 + 40},
      {JpegKind::Rgb, true, 5, 2, 24, 16, 16 * 2 + 40},
      // CMYK and YCCK come as colour pages, three bytes per pixel.
      {JpegKind::Cmyk, false, 5, 2, 24, 16, 16 * 2 + 40},
      {JpegKind::Ycck, false, 7, 3, 24, 24, 24 * 3 + 40},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " " << c.width << "x" << c.height);
    JpegSpec spec = Flat(c.kind, c.width, c.height, std::vector<std::uint8_t>(orla::test::JpegComponents(c.kind), 90));
    spec.progressive = c.progressive;
    const std::size_t before = orla::LiveBlockCount();
    FreeOnExit dib{LoadBytes(EncodeJpeg(spec))};
    ASSERT_NE(dib.block, nullptr);
    EXPECT_EQ(orla::LiveBlockCount(), before + 1);
    DibView view(dib.block);
    const BmpInfoHeader h = view.header();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, c.bitCount);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biSizeImage, c.blockSize);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(view.blockSize(), c.blockSize);
    EXPECT_EQ(view.stride(), c.stride);
    if (c.bitCount == 8) {
      EXPECT_TRUE(view.hasGreyPalette());
    }
  }
}

TEST(JpegPageReader, StoresTheTopLineLastAndColoursAsBlueGreenRed) {
  // Two 8-line bands keep the blocks flat, so quality 100 gives the samples back closely.
  JpegSpec grey;
  grey.width = 8;
  grey.height = 16;
  for (int y = 0; y < 16; ++y) grey.samples.insert(grey.samples.end(), 8, y < 8 ? 40 : 200);
  FreeOnExit greyDib{LoadBytes(EncodeJpeg(grey))};
  ASSERT_NE(greyDib.block, nullptr);
  DibView greyView(greyDib.block);
  EXPECT_NEAR(greyView.storedRow(0)[0], 200, 1);  // the bottom line comes first
  EXPECT_NEAR(greyView.storedRow(15)[7], 40, 1);

  FreeOnExit rgbDib{LoadBytes(EncodeJpeg(Flat(JpegKind::Rgb, 3, 1, {200, 100, 50})))};
  ASSERT_NE(rgbDib.block, nullptr);
  DibView rgbView(rgbDib.block);
  ExpectNear(rgbView.storedRow(0), {50, 100, 200, 50, 100, 200, 50, 100, 200}, 2);
}

struct CmykCase {
  const char* what;
  JpegKind kind;
  bool adobe;
  std::vector<std::uint8_t> stored;
  std::vector<int> bgr;
};

TEST(JpegPageReader, ConvertsCmykToColour) {
  const CmykCase cases[] = {
      // With the Adobe marker the inks are stored inverted: 255 is no ink.
      {"inverted paper", JpegKind::Cmyk, true, {255, 255, 255, 255}, {255, 255, 255}},
      {"inverted black", JpegKind::Cmyk, true, {255, 255, 255, 0}, {0, 0, 0}},
      {"inverted cyan", JpegKind::Cmyk, true, {0, 255, 255, 255}, {255, 255, 0}},
      {"inverted half grey", JpegKind::Cmyk, true, {255, 255, 255, 128}, {128, 128, 128}},
      {"inverted yellow", JpegKind::Ycck, true, {255, 255, 0, 255}, {0, 255, 255}},
      {"plain paper", JpegKind::Cmyk, false, {0, 0, 0, 0}, {255, 255, 255}},
      {"plain magenta", JpegKind::Cmyk, false, {0, 255, 0, 0}, {255, 0, 255}},
      {"plain black", JpegKind::Cmyk, false, {0, 0, 0, 255}, {0, 0, 0}},
  };
  for (const CmykCase& c : cases) {
    SCOPED_TRACE(c.what);
    JpegSpec spec = Flat(c.kind, 8, 8, c.stored);
    spec.writeAdobe = c.adobe;
    FreeOnExit dib{LoadBytes(EncodeJpeg(spec))};
    ASSERT_NE(dib.block, nullptr);
    DibView view(dib.block);
    EXPECT_EQ(view.header().biBitCount, 24);
    ExpectNear(view.storedRow(3) + 3 * 4, c.bgr, 3);
  }
}

struct DensityCase {
  bool jfif;
  std::uint8_t unit;
  std::uint16_t x, y;
  std::int32_t xPpm, yPpm;
  std::int32_t dpiX;  // as the raster image reads it back
};

TEST(JpegPageReader, StatesTheJfifDensityInPixelsPerMetre) {
  const DensityCase cases[] = {
      {true, 1, 300, 300, 11811, 11811, 300}, {true, 1, 300, 600, 11811, 23622, 300},
      {true, 2, 118, 118, 11800, 11800, 300}, {true, 0, 1, 1, 39, 39, 200},
      {true, 1, 96, 96, 3779, 3779, 200},     {false, 0, 0, 0, 39, 39, 200},
  };
  for (const DensityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << int{c.unit} << " density " << c.x << "," << c.y);
    JpegSpec spec = Flat(JpegKind::Grey, 16, 8, {128});
    spec.writeJfif = c.jfif;
    spec.densityUnit = c.unit;
    spec.xDensity = c.x;
    spec.yDensity = c.y;
    FreeOnExit dib{LoadBytes(EncodeJpeg(spec))};
    ASSERT_NE(dib.block, nullptr);
    DibView view(dib.block);
    EXPECT_EQ(view.header().biXPelsPerMeter, c.xPpm);
    EXPECT_EQ(view.header().biYPelsPerMeter, c.yPpm);
    CHalvoPic pic;
    ASSERT_EQ(pic.LoadFromDib(dib.block), 1);
    EXPECT_EQ(pic.dpiX, c.dpiX);
  }
}

// A JPEG whose end-of-image marker is replaced by a marker segment of impossible length:
// libjpeg fails fatally in its last step, after every line was decoded.
std::vector<std::uint8_t> WithBadFinalMarker(std::vector<std::uint8_t> bytes) {
  bytes.erase(bytes.end() - 2, bytes.end());  // the end-of-image marker
  bytes.insert(bytes.end(), {0xFF, 0xDB, 0x00, 0x01});
  return bytes;
}

TEST(JpegPageReader, ReturnsNothingOrWhatWasDecodedOnFailure) {
  const std::vector<std::uint8_t> good = EncodeJpeg(Flat(JpegKind::Grey, 16, 16, {77}));
  // A busy picture, so that most of the file is entropy-coded data.
  JpegSpec busy;
  busy.width = busy.height = 16;
  for (int i = 0; i < 256; ++i) busy.samples.push_back(static_cast<std::uint8_t>((i * 37) % 251));
  const std::vector<std::uint8_t> busyBytes = EncodeJpeg(busy);
  std::vector<std::uint8_t> truncated(busyBytes.begin(), busyBytes.end() - static_cast<std::ptrdiff_t>(busyBytes.size() / 5));
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
  std::vector<std::uint8_t> garbage = {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A};
  JpegSpec two = Flat(JpegKind::TwoComponents, 8, 8, {10, 20});

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool givesBitmap;
  };
  const Case cases[] = {
      {"empty file", {}, false},
      {"garbage after the start marker", garbage, false},
      {"header cut short", headerOnly, false},
      {"two components", EncodeJpeg(two), false},
      // 65000 x 65000 grey pixels would take more than a page may.
      {"too large", orla::test::WithFrameSides(good, 65000, 65000), false},
      // libjpeg only warns about missing data and fills it in.
      {"data cut short", truncated, true},
      {"fatal error after the last line", WithBadFinalMarker(good), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = orla::LiveBlockCount();
    PackedDib dib = LoadBytes(c.bytes);
    EXPECT_EQ(dib != nullptr, c.givesBitmap);
    EXPECT_EQ(orla::LiveBlockCount(), before + (dib != nullptr ? 1 : 0));
    if (dib != nullptr) {
      // The block came back unlocked and whole: the raster image can load it.
      CHalvoPic pic;
      EXPECT_EQ(pic.LoadFromDib(dib), 1);
      EXPECT_EQ(pic.width, 16);
    }
    orla::FreeBlock(dib);
  }
  EXPECT_EQ(LoadJpegFileAsDib("/nonexistent/page.jpg"), nullptr);
  EXPECT_EQ(LoadJpegFileAsDib(nullptr), nullptr);
}

TEST(JpegPageReader, RefusesAClaimedPageTooLargeBeforeDecodingAnything) {
  // A few hundred bytes whose frame header claims a page: refused at once when the page, or
  // the coefficients the library would keep for all of a progressive file's scans, would take
  // more than a page may. The reader is told of no decoding at all.
  const auto tiny = [](JpegKind kind, bool progressive) {
    JpegSpec spec = Flat(kind, 8, 8, std::vector<std::uint8_t>(orla::test::JpegComponents(kind), 200));
    spec.progressive = progressive;
    spec.quality = 50;
    return EncodeJpeg(spec);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"progressive grey, 65000 x 65000", orla::test::WithFrameSides(tiny(JpegKind::Grey, true), 65000, 65000)},
      {"progressive colour, 65000 x 65000", orla::test::WithFrameSides(tiny(JpegKind::Rgb, true), 65000, 65000)},
      // The page itself would fit (26000 x 26000 at 24 bits), its 5.4 GB of coefficients not.
      {"progressive CMYK, 26000 x 26000", orla::test::WithFrameSides(tiny(JpegKind::Cmyk, true), 26000, 26000)},
      // Just past the raster image's bound once its row table is counted: the reader refuses
      // what the loader would refuse, and does not decode it first.
      {"baseline grey, 46340 x 46340", orla::test::WithFrameSides(tiny(JpegKind::Grey, false), 46340, 46340)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(c.bytes.size(), 1000u);
    const std::size_t before = orla::LiveBlockCount();
    orla::test::RecordingReadProgress progress;
    TempFile file(c.bytes, ".jpg");
    EXPECT_EQ(LoadJpegFileAsDib(file.path().c_str(), &progress), nullptr);
    EXPECT_TRUE(progress.reports.empty());
    EXPECT_EQ(orla::LiveBlockCount(), before);
  }
}

TEST(JpegPageReader, TellsHowFarTheDecodingIsAndStopsWhenAsked) {
  // A progressive file is read whole before its first line comes: the reader hears of that
  // reading too, not only of the lines.
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    JpegSpec spec = Flat(JpegKind::Rgb, 64, 400, {90, 120, 150});
    spec.progressive = progressive;
    const std::vector<std::uint8_t> bytes = EncodeJpeg(spec);
    TempFile file(bytes, ".jpg");
    orla::test::RecordingReadProgress progress;
    FreeOnExit dib{LoadJpegFileAsDib(file.path().c_str(), &progress)};
    ASSERT_NE(dib.block, nullptr);
    ASSERT_GE(progress.reports.size(), 400u);
    std::size_t beforeFirstLine = 0;
    for (const auto& [done, total] : progress.reports) {
      EXPECT_LE(done, total);
      if (done == 0) ++beforeFirstLine;
    }
    if (progressive) {
      EXPECT_GE(progress.reports.size(), 400u + 10u) << "the scans are reported as they are read";
    }

    const std::size_t before = orla::LiveBlockCount();
    for (const int stopAt : {1, 5, 300}) {
      orla::test::RecordingReadProgress stopping;
      stopping.stopAt = stopAt;
      EXPECT_EQ(LoadJpegFileAsDib(file.path().c_str(), &stopping), nullptr);
      EXPECT_EQ(stopping.reports.size(), static_cast<std::size_t>(stopAt));
      EXPECT_EQ(orla::LiveBlockCount(), before);
    }
  }
}

TEST(JpegPageReader, SaysWhenTheDataWasCutShortOrCorrupt) {
  // Busy enough that nearly all of the file is entropy-coded data.
  JpegSpec busy;
  busy.width = 256;
  busy.height = 256;
  for (int i = 0; i < 256 * 256; ++i) busy.samples.push_back(static_cast<std::uint8_t>((i * 37) % 251));
  const std::vector<std::uint8_t> whole = EncodeJpeg(busy);
  JpegSpec progressive = busy;
  progressive.progressive = true;
  const std::vector<std::uint8_t> wholeProgressive = EncodeJpeg(progressive);
  const auto cut = [](const std::vector<std::uint8_t>& bytes, std::size_t percent) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * percent / 100));
  };
  std::vector<std::uint8_t> corrupt = whole;
  // Stray bytes in the middle of the entropy-coded data.
  corrupt.insert(corrupt.begin() + static_cast<std::ptrdiff_t>(corrupt.size() / 2), {0xFF, 0xD0});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool damaged;
  };
  const Case cases[] = {
      {"whole", whole, false},
      {"whole, progressive", wholeProgressive, false},
      {"cut to 5 percent", cut(whole, 5), true},
      {"cut to 60 percent", cut(whole, 60), true},
      {"progressive, cut to 30 percent", cut(wholeProgressive, 30), true},
      {"a marker inside the data", corrupt, true},
      {"fatal error after the last line", WithBadFinalMarker(whole), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.bytes, ".jpg");
    bool damaged = !c.damaged;
    FreeOnExit dib{LoadJpegFileAsDib(file.path().c_str(), nullptr, &damaged)};
    ASSERT_NE(dib.block, nullptr);
    EXPECT_EQ(damaged, c.damaged);
  }
}

TEST(JpegPageReader, FatalErrorAfterTheLastLineKeepsTheDecodedPixels) {
  FreeOnExit dib{LoadBytes(WithBadFinalMarker(EncodeJpeg(Flat(JpegKind::Grey, 16, 16, {77}))))};
  ASSERT_NE(dib.block, nullptr);
  DibView view(dib.block);
  EXPECT_NEAR(view.storedRow(0)[0], 77, 1);
  EXPECT_NEAR(view.storedRow(15)[15], 77, 1);
}

TEST(JpegPageReader, HandsPagesOverToTheRasterImage) {
  JpegSpec grey;
  grey.width = 8;
  grey.height = 16;
  for (int y = 0; y < 16; ++y) grey.samples.insert(grey.samples.end(), 8, y < 8 ? 0 : 255);
  FreeOnExit greyDib{LoadBytes(EncodeJpeg(grey))};
  CHalvoPic greyPic;
  ASSERT_EQ(greyPic.LoadFromDib(greyDib.block), 1);
  EXPECT_EQ(greyPic.bitsPerPixel, 8);
  EXPECT_TRUE(greyPic.IsGreyPage());
  EXPECT_EQ(greyPic.dpiX, 300);
  EXPECT_NEAR(greyPic.rows[0][0], 0, 1);  // the top line
  EXPECT_NEAR(greyPic.rows[15][0], 255, 1);

  FreeOnExit rgbDib{LoadBytes(EncodeJpeg(Flat(JpegKind::Rgb, 8, 8, {255, 0, 0})))};
  CHalvoPic rgbPic;
  ASSERT_EQ(rgbPic.LoadFromDib(rgbDib.block), 1);
  EXPECT_EQ(rgbPic.bitsPerPixel, 24);
  CHalvoPic page;
  ASSERT_EQ(rgbPic.ConvertTo8Bit(page), 1);
  EXPECT_NEAR(page.rows[4][4], 76, 2);  // pure red
}

}  // namespace
