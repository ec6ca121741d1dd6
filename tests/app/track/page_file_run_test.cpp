// The file side of Track over the real page readers, on files the pattern writer's page
// files make. The recognizer here is scripted by the page's grey level, so each page of a
// multi-page file can be steered to be found, to hold nothing or to be cancelled; the real
// recognizer on pattern pages is the Wine end-to-end test's part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lang/message_ids.h"
#include "mem_block.h"
#include "page_files.h"
#include "pdf_writer.h"
#include "recognize_result.h"
#include "bmp_bytes.h"
#include "jpeg_writer.h"
#include "tiff_writer.h"
#include "track/page_file_run.h"
#include "track/run_records.h"

namespace orla {
namespace {

using pattern::GreyPage;

// Grey levels that steer the scripted recognizer.
constexpr int kFoundGrey = 20;
constexpr int kNothingGrey = 128;
constexpr int kCancelGrey = 230;

GreyPage Page(int grey, int width = 48, int height = 40) {
  GreyPage page;
  page.width = width;
  page.height = height;
  page.dpi = 300;
  page.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), static_cast<std::uint8_t>(grey));
  return page;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Reads the page's top-left grey level: dark is found (a record naming the page is appended,
// as the real recognizer appends its own), middle is nothing, light is a cancel.
class ScriptedRecognizer : public CGetPosition {
 public:
  explicit ScriptedRecognizer(std::vector<TrackingRecord>& records) : records_(records) {}
  RecognizeResult Recognize(CHalvoPic* page, int singlePass) override {
    pages.push_back(page->pageNumber);
    singlePasses.push_back(singlePass);
    sawProgress = page->progress != nullptr;
    const int grey = page->rows[0][0];
    if (grey < 64) {
      TrackingRecord record{};
      std::snprintf(record.SerialNumber, sizeof record.SerialNumber, "page%d", page->pageNumber);
      record.Valid = 1;
      records_.push_back(record);
      if (page->progress != nullptr) page->progress->SetPos(100);
      return kRecognizeFound;
    }
    // As the real recognizer, it leaves the bar at 100 whatever it found.
    if (page->progress != nullptr) page->progress->SetPos(100);
    return grey < 192 ? kRecognizeNothingFound : kRecognizeCancelled;
  }
  std::vector<int> pages;
  std::vector<int> singlePasses;
  bool sawProgress = false;

 private:
  std::vector<TrackingRecord>& records_;
};

// The progress window as the run drives it: every position and pump noted, Cancel pressed at
// the first pump where `pressCancel` says so. Clear does what the real window's does.
class RecordingProgress final : public ProgressSink {
 public:
  bool IsAlive() const override { return true; }
  int Position() const override { return position_; }
  int PassEnd() const override { return passEnd_; }
  void SetPassEnd(int end) override { passEnd_ = end; }
  void SetPos(int position) override {
    position_ = position;
    positions.push_back(position);
  }
  void PumpMessages() override {
    ++pumps;
    if (!cancelled && pressCancel && pressCancel(position_)) {
      cancelled = true;
      cancelledAt = position_;
    }
  }
  bool Cancelled() const override { return cancelled; }
  void Clear() {
    SetPos(0);
    cancelled = false;
  }

  std::function<bool(int position)> pressCancel;
  bool cancelled = false;
  int cancelledAt = -1;
  std::vector<int> positions;
  int pumps = 0;

 private:
  int position_ = 0;
  int passEnd_ = 100;
};

class RecordingHost : public FileRunHost {
 public:
  ProgressSink* OpenProgress() override {
    calls.push_back("open");
    return &progress;
  }
  void CloseProgress() override { calls.push_back("close"); }
  void ClearProgress() override {
    calls.push_back("clear");
    progress.Clear();
  }
  void ShowPageText(int page) override {
    calls.push_back("text " + std::to_string(page));
    if (page == pressCancelOnPage) progress.pressCancel = pressCancel;
  }
  void ProgressToFront() override { calls.push_back("front"); }
  void ReportToDialog(int id) override { calls.push_back("dialog " + std::to_string(id)); }
  void ReportNothingFound() override { calls.push_back("nothing"); }
  void ReportDamagedPage() override { calls.push_back("damaged"); }
  void ReportUnreadablePage(int page) override { calls.push_back("unreadable " + std::to_string(page)); }
  void FinishRun() override {
    calls.push_back("finish");
    if (++finished == cancelAsPageEnds) progress.cancelled = true;
    if (runRecords != nullptr) TrimRecordsToRun(*runRecords, runPending, runStart);
  }
  // When set, finished pages trim these records to the run as the dialog does: the records
  // before `runStart` belong to an earlier run.
  std::vector<TrackingRecord>* runRecords = nullptr;
  int runPending = 1;
  int runStart = 0;
  RecordingProgress progress;
  std::vector<std::string> calls;
  // Scripts for Cancel: pressed while page `pressCancelOnPage` is read, at the first pump
  // where `pressCancel` holds; or pressed as page `cancelAsPageEnds` ends (0: never).
  int pressCancelOnPage = 0;
  std::function<bool(int position)> pressCancel;
  int cancelAsPageEnds = 0;
  int finished = 0;
};

class PageFileRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("orla_file_run_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  std::vector<std::string> Run(PageFileType type, const std::string& path) {
    RunPageFile(type, path, recognizer, records, host);
    return host.calls;
  }

  std::vector<std::string> Serials() const {
    std::vector<std::string> out;
    for (const auto& r : records) out.emplace_back(r.Valid != 0 ? r.SerialNumber : "-");
    return out;
  }

  std::filesystem::path dir_;
  std::vector<TrackingRecord> records;
  ScriptedRecognizer recognizer{records};
  RecordingHost host;
};

using Calls = std::vector<std::string>;

TEST_F(PageFileRunTest, OneBmpPageFound) {
  ASSERT_TRUE(pattern::WriteBmpFile(Page(kFoundGrey), Path("a.bmp")));
  EXPECT_EQ(Run(PageFileType::Bmp, Path("a.bmp")), (Calls{"open", "clear", "text 1", "front", "finish", "close"}));
  EXPECT_EQ(Serials(), (std::vector<std::string>{"page1"}));
  EXPECT_EQ(recognizer.singlePasses, (std::vector<int>{0}));
  EXPECT_TRUE(recognizer.sawProgress);
}

TEST_F(PageFileRunTest, OneJpegPageWithNothingGetsAnEmptyRecord) {
  ASSERT_TRUE(pattern::WriteJpegFile(Page(kNothingGrey), Path("a.jpg")));
  EXPECT_EQ(Run(PageFileType::Jpeg, Path("a.jpg")),
            (Calls{"open", "clear", "text 1", "front", "nothing", "finish", "close"}));
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].Valid, 0);
  EXPECT_EQ(records[0].SerialNumber[0], '\0');
}

TEST_F(PageFileRunTest, ThreePageTiffWithAnEmptyMiddlePage) {
  const std::vector<GreyPage> pages{Page(kFoundGrey), Page(kNothingGrey), Page(kFoundGrey)};
  ASSERT_TRUE(pattern::WriteTiffFile(pages, Path("a.tif")));
  EXPECT_EQ(Run(PageFileType::Tiff, Path("a.tif")),
            (Calls{"open", "clear", "text 1", "finish", "clear", "text 2", "front", "nothing", "finish", "clear",
                   "text 3", "finish", "close"}));
  EXPECT_EQ(Serials(), (std::vector<std::string>{"page1", "-", "page3"}));
  EXPECT_EQ(recognizer.pages, (std::vector<int>{1, 2, 3}));
}

TEST_F(PageFileRunTest, CancelDuringPageTwoOfAPdfStopsTheFile) {
  const std::vector<GreyPage> pages{Page(kFoundGrey), Page(kCancelGrey), Page(kFoundGrey)};
  ASSERT_TRUE(pattern::WritePdfFile(pages, Path("a.pdf")));
  EXPECT_EQ(Run(PageFileType::Pdf, Path("a.pdf")),
            (Calls{"open", "clear", "text 1", "finish", "clear", "text 2", "close"}));
  EXPECT_EQ(Serials(), (std::vector<std::string>{"page1"}));
}

TEST_F(PageFileRunTest, CancelOnTheOnlyPageReportsNothing) {
  ASSERT_TRUE(pattern::WriteBmpFile(Page(kCancelGrey), Path("a.bmp")));
  EXPECT_EQ(Run(PageFileType::Bmp, Path("a.bmp")), (Calls{"open", "clear", "text 1", "front", "close"}));
  EXPECT_TRUE(records.empty());
}

// Pages tall enough to be read in several bands and many rows.
std::vector<GreyPage> TallPages(int count) { return std::vector<GreyPage>(count, Page(kFoundGrey, 48, 300)); }

TEST_F(PageFileRunTest, CancelWhileAPageIsReadEndsTheFileAtOnce) {
  // The window's message loop turns in every step of reading a page; a Cancel there ends the
  // file as one during recognition does: the page is not recognized, the pages before it keep
  // their records, no message, and every bitmap is freed. The bar's stretch tells the step.
  ASSERT_TRUE(pattern::WriteTiffFile(TallPages(3), Path("a.tif")));
  ASSERT_TRUE(pattern::WritePdfFile(TallPages(3), Path("a.pdf")));
  const struct {
    const char* what;
    PageFileType type;
    const char* path;
    int from, to;  // of the bar, while the step runs
  } cases[] = {
      {"TIFF, decoding", PageFileType::Tiff, "a.tif", 0, 15},
      {"TIFF, loading the bitmap", PageFileType::Tiff, "a.tif", 15, 20},
      {"TIFF, grey conversion", PageFileType::Tiff, "a.tif", 20, 25},
      {"PDF, rendering", PageFileType::Pdf, "a.pdf", 0, 15},
      {"PDF, loading the bitmap", PageFileType::Pdf, "a.pdf", 15, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    records.clear();
    recognizer.pages.clear();
    host = RecordingHost{};
    host.pressCancelOnPage = 2;
    const int from = c.from, to = c.to;
    host.pressCancel = [from, to](int position) { return position > from && position < to; };
    const std::size_t before = LiveBlockCount();
    EXPECT_EQ(Run(c.type, Path(c.path)), (Calls{"open", "clear", "text 1", "finish", "clear", "text 2", "close"}));
    EXPECT_GT(host.progress.cancelledAt, c.from);
    EXPECT_LT(host.progress.cancelledAt, c.to);
    EXPECT_EQ(Serials(), (std::vector<std::string>{"page1"}));
    EXPECT_EQ(recognizer.pages, (std::vector<int>{1}));
    EXPECT_EQ(LiveBlockCount(), before);
  }
}

TEST_F(PageFileRunTest, CancelWhileABmpOrJpegPageIsReadOrTiffPagesAreListedEndsTheRun) {
  // The progress window is open from the start: its loop turns while a single page is decoded,
  // loaded and made grey, and while the pages of a TIFF file are listed; a Cancel there ends the
  // run with no record and no message.
  test::JpegSpec jpeg;
  jpeg.kind = test::JpegKind::Rgb;
  jpeg.width = 48;
  jpeg.height = 300;
  jpeg.samples = test::FlatSamples(jpeg, {kFoundGrey, kFoundGrey, kFoundGrey});
  WriteBytes(Path("a.jpg"), Text(test::EncodeJpeg(jpeg)));
  test::BmpSpec bmp;
  bmp.width = 48;
  bmp.height = 300;
  bmp.bitCount = 24;
  bmp.rows.assign(300, test::FilledRow(24, 48, kFoundGrey));
  WriteBytes(Path("a.bmp"), Text(test::BuildBmp(bmp)));
  ASSERT_TRUE(pattern::WriteTiffFile(std::vector<GreyPage>(500, Page(kFoundGrey, 8, 8)), Path("a.tif")));
  const struct {
    const char* what;
    PageFileType type;
    const char* path;
    int from, to;  // of the bar, while the step runs; -1: from the first visit on
    Calls calls;
  } cases[] = {
      {"JPEG, decoding", PageFileType::Jpeg, "a.jpg", 0, 15, {"open", "clear", "text 1", "close"}},
      {"JPEG, loading the bitmap", PageFileType::Jpeg, "a.jpg", 15, 20, {"open", "clear", "text 1", "close"}},
      {"JPEG, grey conversion", PageFileType::Jpeg, "a.jpg", 20, 25, {"open", "clear", "text 1", "close"}},
      {"BMP, loading", PageFileType::Bmp, "a.bmp", 0, 15, {"open", "clear", "text 1", "close"}},
      {"BMP, grey conversion", PageFileType::Bmp, "a.bmp", 20, 25, {"open", "clear", "text 1", "close"}},
      {"TIFF, listing the pages", PageFileType::Tiff, "a.tif", -1, 0, {"open", "close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    records.assign(1, TrackingRecord{});
    recognizer.pages.clear();
    host = RecordingHost{};
    const int from = c.from, to = c.to;
    const auto press = [from, to](int position) { return from < 0 || (position > from && position < to); };
    if (from < 0) {
      host.progress.pressCancel = press;
    } else {
      host.pressCancelOnPage = 1;
      host.pressCancel = press;
    }
    const std::size_t before = LiveBlockCount();
    EXPECT_EQ(Run(c.type, Path(c.path)), c.calls);
    EXPECT_TRUE(host.progress.cancelled);
    EXPECT_EQ(records.size(), 1u);
    EXPECT_TRUE(recognizer.pages.empty());
    EXPECT_EQ(LiveBlockCount(), before);
  }
}

TEST_F(PageFileRunTest, ACancelPressedAsAPageEndsStopsTheFileBeforeTheNextPage) {
  // Cancel taken by the window as the last page's bar reached 100: clearing the window for the
  // next page would forget it.
  ASSERT_TRUE(pattern::WriteTiffFile(TallPages(3), Path("a.tif")));
  ASSERT_TRUE(pattern::WritePdfFile(TallPages(3), Path("a.pdf")));
  for (const auto& [type, path] : {std::pair{PageFileType::Tiff, "a.tif"}, std::pair{PageFileType::Pdf, "a.pdf"}}) {
    SCOPED_TRACE(path);
    records.clear();
    recognizer.pages.clear();
    host = RecordingHost{};
    host.cancelAsPageEnds = 1;
    EXPECT_EQ(Run(type, Path(path)), (Calls{"open", "clear", "text 1", "finish", "close"}));
    EXPECT_EQ(Serials(), (std::vector<std::string>{"page1"}));
  }
}

TEST_F(PageFileRunTest, TheBarFillsItsFirstQuarterAsAPageIsReadAndReachesTheEndOnlyWhenItIsDone) {
  // Each page starts from an empty bar; reading moves it up to 25, never back, with the
  // window's loop turning all the while; the recognizer takes it on from there to 100.
  ASSERT_TRUE(pattern::WriteTiffFile(TallPages(2), Path("a.tif")));
  ASSERT_TRUE(pattern::WritePdfFile(TallPages(2), Path("a.pdf")));
  for (const auto& [type, path] : {std::pair{PageFileType::Tiff, "a.tif"}, std::pair{PageFileType::Pdf, "a.pdf"}}) {
    SCOPED_TRACE(path);
    host = RecordingHost{};
    Run(type, Path(path));
    // The positions of each page, from its clearing on.
    std::vector<std::vector<int>> pages;
    for (const int position : host.progress.positions) {
      if (position == 0 && (pages.empty() || pages.back().back() == 100)) pages.emplace_back();
      pages.back().push_back(position);
    }
    ASSERT_EQ(pages.size(), 2u);
    for (const std::vector<int>& positions : pages) {
      ASSERT_GE(positions.size(), 3u);
      EXPECT_EQ(positions.back(), 100);
      const std::vector<int> reading(positions.begin(), positions.end() - 1);
      EXPECT_TRUE(std::is_sorted(reading.begin(), reading.end()));
      EXPECT_EQ(reading.back(), 25);
      EXPECT_GE(std::set<int>(reading.begin(), reading.end()).size(), 10u) << "the bar moves as the page is read";
    }
    EXPECT_GE(host.progress.pumps, 300);
  }
}

// A PDF image of 4 bits a sample: an image the PDF reader does not read.
test::PdfImage FourBitImage() {
  test::PdfImage image;
  image.width = 2;
  image.bitsPerComponent = 4;
  image.data = {0x12};
  return image;
}

TEST_F(PageFileRunTest, FilesThatGiveNoPageSayWhyAndKeepTheList) {
  records.push_back(TrackingRecord{});  // an earlier run's record stays
  WriteBytes(Path("bad.bmp"), "BM this is no bitmap");
  WriteBytes(Path("bad.jpg"), "\xFF\xD8 no JPEG");
  WriteBytes(Path("bad.tif"), "II no TIFF");
  WriteBytes(Path("bad.pdf"), "%PDF-1.4 broken");
  WriteBytes(Path("none.pdf"), Text(test::BuildPdf({})));
  WriteBytes(Path("four.pdf"), Text(test::BuildPdf({test::PdfPage{{FourBitImage()}, ""}})));
  const struct {
    PageFileType type;
    std::string path;
    Calls calls;
  } cases[] = {
      {PageFileType::Empty, Path("empty.bmp"), {"dialog 12"}},
      {PageFileType::Unsupported, Path("x.txt"), {"dialog 12"}},
      // The window is open while a page is read, so that Cancel acts during a long one.
      {PageFileType::Bmp, Path("bad.bmp"), {"open", "clear", "text 1", "close", "dialog 12"}},
      {PageFileType::Jpeg, Path("bad.jpg"), {"open", "clear", "text 1", "close", "dialog 12"}},
      // Open while the pages of a TIFF file are listed.
      {PageFileType::Tiff, Path("bad.tif"), {"open", "close", "dialog 12"}},
      {PageFileType::Pdf, Path("bad.pdf"), {"dialog 12"}},
      // A document without pages still shows and closes its progress window.
      {PageFileType::Pdf, Path("none.pdf"), {"open", "close", "dialog 12"}},
      // Its one image is of a kind not read: the page is named, which says why the file gave
      // nothing.
      {PageFileType::Pdf, Path("four.pdf"), {"open", "clear", "text 1", "front", "unreadable 1", "close"}},
  };
  for (const auto& c : cases) {
    host.calls.clear();
    EXPECT_EQ(Run(c.type, c.path), c.calls) << c.path;
  }
  EXPECT_EQ(records.size(), 1U);
  EXPECT_TRUE(recognizer.pages.empty());
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Points the strip of directory `n` of a hand-made file past the end of the file.
void LoseStripOf(std::vector<std::uint8_t>& bytes, int n) {
  std::uint32_t directory = Le32(bytes, 4);
  for (int i = 0; i < n; ++i) {
    const std::uint16_t entries = static_cast<std::uint16_t>(bytes[directory] | (bytes[directory + 1] << 8));
    directory = Le32(bytes, directory + 2 + 12u * entries);
  }
  const std::uint16_t entries = static_cast<std::uint16_t>(bytes[directory] | (bytes[directory + 1] << 8));
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12u * i;
    if ((bytes[entry] | (bytes[entry + 1] << 8)) == 273) {
      for (int j = 0; j < 4; ++j) bytes[entry + 8 + j] = 0x7F;
    }
  }
}

TEST_F(PageFileRunTest, AnUnreadableTiffPageIsNamedAndTheFileGoesOn) {
  // Pages no reader can turn into pixels: one that claims RGB with one sample, one of 32-bit
  // floating-point grey, one that claims 100000 x 100000 pixels, one whose strip lies past the
  // end of the file, and a directory without a length, which is not listed. Each is named, in
  // a message owned by the progress window, and keeps its place with an empty record; the
  // file goes on. While no page is finished their records wait: a file of which no page can
  // be read leaves the list as it was, with no other message.
  const auto page = [](std::uint32_t kind) {
    test::RawTiffDirectory directory = test::RawGreyDirectory(48, 40, kind != 5);
    for (auto& entry : directory.entries) {
      if (entry.tag == 262 && kind == 2) entry.value = 2;  // RGB, one sample
      if (entry.tag == 258 && kind == 3) entry.value = 32;
      if (entry.tag == 256 && kind == 4) entry.value = 100000;
      if (entry.tag == 257 && kind == 4) entry.value = 100000;
    }
    if (kind == 3) {
      directory.entries.push_back({339, 3, 3});  // floating-point samples
      directory.strip.resize(directory.strip.size() * 4);
      for (auto& entry : directory.entries) {
        if (entry.tag == 279) entry.value *= 4;
      }
    }
    directory.strip.assign(directory.strip.size(), static_cast<std::uint8_t>(kFoundGrey));
    return directory;
  };
  constexpr std::uint32_t kGrey = 1, kRgbOneSample = 2, kFloat = 3, kHuge = 4, kNoLength = 5, kLostStrip = 6;
  const struct {
    std::vector<std::uint32_t> pages;
    Calls calls;
    std::vector<std::string> serials;
  } cases[] = {
      {{kGrey, kRgbOneSample, kGrey},
       {"open", "clear", "text 1", "finish", "clear", "text 2", "front", "unreadable 2", "finish", "clear", "text 3",
        "finish", "close"},
       {"page1", "-", "page3"}},
      {{kRgbOneSample, kGrey},
       {"open", "clear", "text 1", "front", "unreadable 1", "clear", "text 2", "finish", "close"},
       {"-", "page2"}},
      {{kGrey, kFloat, kHuge, kLostStrip, kNoLength, kGrey},
       {"open", "clear", "text 1", "finish", "clear", "text 2", "front", "unreadable 2", "finish", "clear", "text 3",
        "front", "unreadable 3", "finish", "clear", "text 4", "front", "unreadable 4", "finish", "clear", "text 5",
        "front", "unreadable 5", "finish", "clear", "text 6", "finish", "close"},
       {"page1", "-", "-", "-", "-", "page6"}},
      {{kGrey, kNoLength}, {"open", "clear", "text 1", "finish", "clear", "text 2", "front", "unreadable 2", "finish", "close"},
       {"page1", "-"}},
      {{kRgbOneSample, kFloat},
       {"open", "clear", "text 1", "front", "unreadable 1", "clear", "text 2", "front", "unreadable 2", "close"},
       {"earlier"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages.size() << " pages, first " << c.pages[0]);
    std::vector<test::RawTiffDirectory> directories;
    for (std::uint32_t kind : c.pages) directories.push_back(page(kind));
    auto bytes = test::BuildRawTiff(directories);
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      if (c.pages[i] == kLostStrip) LoseStripOf(bytes, static_cast<int>(i));
    }
    WriteBytes(Path("a.tif"), std::string(bytes.begin(), bytes.end()));
    host.calls.clear();
    records.clear();
    TrackingRecord earlier{};
    std::snprintf(earlier.SerialNumber, sizeof earlier.SerialNumber, "earlier");
    earlier.Valid = 1;
    records.push_back(earlier);
    host.runRecords = &records;
    host.runPending = 1;
    host.runStart = 1;
    const std::size_t before = LiveBlockCount();
    EXPECT_EQ(Run(PageFileType::Tiff, Path("a.tif")), c.calls);
    EXPECT_EQ(Serials(), c.serials);
    EXPECT_EQ(LiveBlockCount(), before);
  }
}

TEST_F(PageFileRunTest, PdfPagesWithoutAnImageHaveNoPatternAndPagesWithAnUnreadImageAreNamed) {
  // A page of text alone, or an empty one, has no image to search: an empty record and
  // message 18 in its place, as a blank scan. A page whose image is of a kind not read (4 bits
  // a sample) is named, and keeps its place with an empty record. A file of text pages alone
  // is no unsupported file.
  const auto image = [](int grey) {
    test::PdfImage i;
    i.width = 32;
    i.height = 24;
    i.data.assign(32 * 24, static_cast<std::uint8_t>(grey));
    return test::PdfPage{{i}, ""};
  };
  const test::PdfPage text{{}, "no image here"};
  const struct {
    const char* name;
    std::vector<test::PdfPage> pages;
    Calls calls;
    std::vector<std::string> serials;
    std::vector<int> recognized;
  } cases[] = {
      {"mixed.pdf",
       {image(kFoundGrey), text, test::PdfPage{{FourBitImage()}, ""}, test::PdfPage{}, image(kNothingGrey)},
       {"open", "clear", "text 1", "finish", "clear", "text 2", "front", "nothing", "finish", "clear", "text 3",
        "front", "unreadable 3", "finish", "clear", "text 4", "front", "nothing", "finish", "clear", "text 5", "front",
        "nothing", "finish", "close"},
       {"page1", "-", "-", "-", "-"},
       {1, 5}},
      {"text.pdf",
       {text, text},
       {"open", "clear", "text 1", "front", "nothing", "finish", "clear", "text 2", "front", "nothing", "finish",
        "close"},
       {"-", "-"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(c.name), Text(test::BuildPdf(c.pages)));
    host.calls.clear();
    records.clear();
    recognizer.pages.clear();
    EXPECT_EQ(Run(PageFileType::Pdf, Path(c.name)), c.calls);
    EXPECT_EQ(Serials(), c.serials);
    EXPECT_EQ(recognizer.pages, c.recognized);
  }
}

// Samples of a page whose top lines are `grey` (what the scripted recognizer reads) and the
// rest noise, so that most of the file is data that a cut takes away.
std::vector<std::uint8_t> NoisyBelowTheTop(int grey, int width, int height) {
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  unsigned state = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1103515245u + 12345u;
      samples[static_cast<std::size_t>(y * width + x)] = y < 16 ? static_cast<std::uint8_t>(grey) : static_cast<std::uint8_t>(state >> 24);
    }
  }
  return samples;
}

std::string JpegCutTo(int grey, std::size_t percent) {
  test::JpegSpec spec;
  spec.width = 256;
  spec.height = 256;
  spec.samples = NoisyBelowTheTop(grey, spec.width, spec.height);
  const std::vector<std::uint8_t> bytes = test::EncodeJpeg(spec);
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * percent / 100));
}

// One page of one Deflate strip whose byte count is cut to `percent` of it, as in a file cut
// short.
std::string TiffCutTo(int grey, std::uint32_t percent) {
  test::TiffPageSpec spec;
  spec.width = 64;
  spec.length = 400;
  spec.rowsPerStrip = 400;
  spec.compression = 8;  // Deflate
  spec.data = NoisyBelowTheTop(grey, 64, 400);
  std::vector<std::uint8_t> bytes = test::BuildTiff({spec});
  const std::uint32_t directory = Le32(bytes, 4);
  const std::uint16_t entries = static_cast<std::uint16_t>(bytes[directory] | (bytes[directory + 1] << 8));
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12u * i;
    if ((bytes[entry] | (bytes[entry + 1] << 8)) != 279) continue;
    const std::uint32_t cut = Le32(bytes, entry + 8) * percent / 100;
    for (int j = 0; j < 4; ++j) bytes[entry + 8 + j] = static_cast<std::uint8_t>(cut >> (8 * j));
  }
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(PageFileRunTest, APageWhoseDataWasCutShortAndHoldsNoRecordIsCalledDamaged) {
  // The reader said the data ended early: a page without a record is reported as a damaged
  // image, not as one without tracking information. A record found on it stands.
  const struct {
    const char* name;
    PageFileType type;
    std::string bytes;
    Calls calls;
    std::vector<std::string> serials;
  } cases[] = {
      {"whole.jpg", PageFileType::Jpeg, JpegCutTo(kNothingGrey, 100),
       {"open", "clear", "text 1", "front", "nothing", "finish", "close"}, {"-"}},
      {"cut.jpg", PageFileType::Jpeg, JpegCutTo(kNothingGrey, 30),
       {"open", "clear", "text 1", "front", "damaged", "finish", "close"}, {"-"}},
      {"found.jpg", PageFileType::Jpeg, JpegCutTo(kFoundGrey, 30), {"open", "clear", "text 1", "front", "finish", "close"},
       {"page1"}},
      {"whole.tif", PageFileType::Tiff, TiffCutTo(kNothingGrey, 100),
       {"open", "clear", "text 1", "front", "nothing", "finish", "close"}, {"-"}},
      {"cut.tif", PageFileType::Tiff, TiffCutTo(kNothingGrey, 20),
       {"open", "clear", "text 1", "front", "damaged", "finish", "close"}, {"-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(c.name), c.bytes);
    host.calls.clear();
    records.clear();
    EXPECT_EQ(Run(c.type, Path(c.name)), c.calls);
    EXPECT_EQ(Serials(), c.serials);
  }
}

TEST_F(PageFileRunTest, APdfPageIsReadFromItsScanNotFromALogoDrawnOverIt) {
  const auto image = [](int grey, int side, std::string placement) {
    test::PdfImage i;
    i.width = i.height = side;
    i.data.assign(static_cast<std::size_t>(side * side), static_cast<std::uint8_t>(grey));
    i.placement = std::move(placement);
    return i;
  };
  const test::PdfImage scan = image(kFoundGrey, 64, "");
  const test::PdfImage logo = image(kNothingGrey, 32, "32 0 0 32 540 720");
  WriteBytes(Path("a.pdf"), Text(test::BuildPdf({test::PdfPage{{scan, logo}, ""}, test::PdfPage{{logo, scan}, ""}})));
  EXPECT_EQ(Run(PageFileType::Pdf, Path("a.pdf")),
            (Calls{"open", "clear", "text 1", "finish", "clear", "text 2", "finish", "close"}));
  EXPECT_EQ(Serials(), (std::vector<std::string>{"page1", "page2"}));
}

TEST_F(PageFileRunTest, APdfThatNeedsAPasswordSaysSo) {
  records.push_back(TrackingRecord{});  // an earlier run's record stays
  const std::vector<test::PdfPage> pages = {test::PdfPage{{FourBitImage()}, ""}};
  WriteBytes(Path("locked.pdf"), Text(test::BuildPdf(pages, test::PdfSecurity{"secret", "boss"})));
  EXPECT_EQ(Run(PageFileType::Pdf, Path("locked.pdf")), (Calls{"dialog " + std::to_string(kMsgPdfNeedsPassword)}));
  EXPECT_EQ(records.size(), 1u);
}

}  // namespace
}  // namespace orla
