// What a page file costs the file road as Track runs it, with files that cost far more than
// their page, and large pages whose reading could freeze the window: for each file, the time
// the run takes, the memory it holds at its peak beyond the start, and the longest stretch in
// which the progress window's message loop would not have turned (so Cancel could not act),
// beside what the run gave: records, pages without a result and messages.
//
// - JPEG files of a few hundred bytes whose frame header claims a page of 65000 x 65000 grey
//   pixels (progressive), of 26000 x 26000 CMYK pixels (progressive), and of 46340 x 46340 grey
//   pixels (baseline), just inside the size a page may have as a bitmap;
// - a PDF whose one page draws one 4-megapixel image 2000 times;
// - a TIFF file of 20000 small pages: how long before the first page is read, and the run
//   stopped there; and one of 5000 small pages read to its end;
// - an A4 page at 600 and at 1200 dots per inch with a pattern on it, as a grey baseline JPEG,
//   a colour progressive JPEG, a 24-bit BMP, and TIFF pages of one JPEG-compressed strip, of
//   tiles of 2048 x 2048 and of one strip in three colour planes.
//
// Run: build/tests/benchmarks/page_file_costs_bench [name filter]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bmp_bytes.h"
#include "jpeg_writer.h"
#include "pattern_writer.h"
#include "pdf_writer.h"
#include "resident_memory.h"
#include "shading_reg.h"
#include "tiff_writer.h"
#include "track/page_file_run.h"
#include "tracking_records.h"
#include "windowless_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using orla::PageFileType;
using orla::bench::WindowlessHost;
using Bytes = std::vector<std::uint8_t>;

// A4 in pixels at a resolution.
int A4Width(int dpi) { return static_cast<int>(210.0 / 25.4 * dpi + 0.5); }
int A4Height(int dpi) { return static_cast<int>(297.0 / 25.4 * dpi + 0.5); }

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

Bytes TinyJpeg(orla::test::JpegKind kind, bool progressive, std::uint16_t width, std::uint16_t height) {
  orla::test::JpegSpec spec;
  spec.kind = kind;
  spec.progressive = progressive;
  spec.quality = 50;
  spec.samples = orla::test::FlatSamples(spec, std::vector<std::uint8_t>(orla::test::JpegComponents(kind), 200));
  return orla::test::WithFrameSides(orla::test::EncodeJpeg(spec), width, height);
}

Bytes RepeatedImagePdf() {
  orla::test::PdfImage image;
  image.width = image.height = 2000;
  image.data.assign(2000u * 2000u, 200);
  image.filter = orla::test::PdfFilter::Flate;
  image.drawings = 2000;
  return orla::test::BuildPdf({orla::test::PdfPage{{image}, ""}});
}

Bytes ManyPageTiff(int pages) {
  std::vector<orla::test::RawTiffDirectory> directories(static_cast<std::size_t>(pages),
                                                        orla::test::RawGreyDirectory(16, 16));
  return orla::test::BuildRawTiff(directories);
}

// An A4 page with a pattern on it at 600 dots per inch, or the same page at 1200 with every
// pixel doubled both ways (the pattern writer lays dots at 300 and 600 only); made once.
const orla::pattern::GreyPage& A4Page(int dpi) {
  static orla::pattern::GreyPage pages[2];
  orla::pattern::GreyPage& page = pages[dpi == 600 ? 0 : 1];
  if (!page.empty()) return page;
  if (dpi == 600) {
    orla::pattern::PatternRecord record;
    record.serialNumber = "LM40210001";
    orla::pattern::PatternOptions options;
    options.page.dpi = 600;
    options.page.dotSize = 3;
    options.page.width = A4Width(600);
    options.page.height = A4Height(600);
    page = orla::pattern::MakePatternPage(record, options).page;
    return page;
  }
  const orla::pattern::GreyPage& half = A4Page(600);
  page.width = 2 * half.width;
  page.height = 2 * half.height;
  page.dpi = 1200;
  page.pixels.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) page.at(x, y) = half.at(x / 2, y / 2);
  }
  return page;
}

// The grey page's samples three times over: red, green, blue alike.
Bytes Rgb(const orla::pattern::GreyPage& page) {
  Bytes rgb;
  rgb.reserve(page.pixels.size() * 3);
  for (const std::uint8_t v : page.pixels) rgb.insert(rgb.end(), {v, v, v});
  return rgb;
}

Bytes A4Jpeg(int dpi, bool colour) {
  const orla::pattern::GreyPage& page = A4Page(dpi);
  orla::test::JpegSpec spec;
  spec.width = page.width;
  spec.height = page.height;
  spec.quality = 95;
  spec.xDensity = spec.yDensity = static_cast<std::uint16_t>(dpi);
  spec.kind = colour ? orla::test::JpegKind::Rgb : orla::test::JpegKind::Grey;
  spec.progressive = colour;
  spec.samples = colour ? Rgb(page) : page.pixels;
  return orla::test::EncodeJpeg(spec);
}

Bytes A4Bmp(int dpi) {
  const orla::pattern::GreyPage& page = A4Page(dpi);
  orla::test::BmpSpec spec;
  spec.width = page.width;
  spec.height = page.height;
  spec.bitCount = 24;
  spec.xPelsPerMeter = spec.yPelsPerMeter = static_cast<std::int32_t>(dpi / 0.0254 + 0.5);
  const std::size_t stride = static_cast<std::size_t>(orla::test::Stride(24, page.width));
  for (int y = 0; y < page.height; ++y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < page.width; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = page.at(x, y);
    spec.rows.push_back(std::move(row));
  }
  return orla::test::BuildBmp(spec);
}

enum class TiffLayout { JpegStrip, Tiles, Planes };

Bytes A4Tiff(int dpi, TiffLayout layout) {
  const orla::pattern::GreyPage& page = A4Page(dpi);
  orla::test::TiffPageSpec spec;
  spec.width = static_cast<std::uint32_t>(page.width);
  spec.length = static_cast<std::uint32_t>(page.height);
  spec.xResolution = spec.yResolution = static_cast<float>(dpi);
  spec.resolutionUnit = 2;
  switch (layout) {
    case TiffLayout::JpegStrip:
      spec.samplesPerPixel = 3;
      spec.photometric = 6;   // YCbCr
      spec.compression = 7;   // JPEG
      spec.rowsPerStrip = (spec.length + 15) / 16 * 16;
      spec.data = Rgb(page);
      break;
    case TiffLayout::Tiles:
      spec.tileWidth = spec.tileLength = 2048;
      spec.compression = 8;  // Deflate
      spec.data = page.pixels;
      break;
    case TiffLayout::Planes:
      spec.samplesPerPixel = 3;
      spec.photometric = 2;  // RGB
      spec.compression = 8;
      spec.planarSeparate = true;
      spec.rowsPerStrip = spec.length;
      spec.data = Rgb(page);
      break;
  }
  return orla::test::BuildTiff({spec});
}

struct Case {
  std::string name;
  const char* extension;
  PageFileType type;
  std::function<Bytes()> make;
  int cancelAfterPages = 0;
};

void Run(const Case& c, const std::filesystem::path& dir) {
  const std::string path = (dir / (std::string("file") + c.extension)).string();
  {
    const Bytes bytes = c.make();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      std::printf("%s: cannot write the file\n", c.name.c_str());
      if (out != nullptr) std::fclose(out);
      return;
    }
    std::fclose(out);
  }
  ClearTrackingRecords();
  WindowlessHost host;
  host.cancelAfterPages = c.cancelAfterPages;
  double seconds = 0.0;
  double peak = 0.0;
  double firstPage = -1.0;
  {
    CShadingReg recognizer;
    const std::size_t baseline = orla::bench::RestartPeak();
    host.progress().Start();
    const Clock::time_point start = Clock::now();
    orla::RunPageFile(c.type, path, recognizer, g_TrackingRecords, host);
    const Clock::time_point end = Clock::now();
    host.progress().Stop();
    seconds = SecondsBetween(start, end);
    peak = orla::bench::PeakMegabytesSince(baseline);
    if (host.firstPageAt != Clock::time_point{}) firstPage = SecondsBetween(start, host.firstPageAt);
  }
  int valid = 0;
  for (const TrackingRecord& r : g_TrackingRecords) valid += r.Valid != 0 ? 1 : 0;
  std::string messages;
  for (const int id : host.dialogMessages) messages += " " + std::to_string(id);
  std::printf("%s (%.1f KB)\n  %.2f s, first page named after %.2f s, peak %.0f MB, longest gap between visits "
              "%.3f s (%lld visits)\n  %zu record(s), %d with a result; %d page(s) without; dialog messages:%s\n",
              c.name.c_str(), static_cast<double>(std::filesystem::file_size(path)) / 1024.0, seconds, firstPage, peak,
              host.progress().LongestGapSeconds(), host.progress().Visits(), g_TrackingRecords.size(), valid,
              host.nothingFound, messages.empty() ? " none" : messages.c_str());
  std::fflush(stdout);
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  using orla::test::JpegKind;
  const char* filter = argc > 1 ? argv[1] : "";
  std::vector<Case> cases = {
      {"JPEG, progressive grey, claims 65000 x 65000", ".jpg", PageFileType::Jpeg,
       [] { return TinyJpeg(JpegKind::Grey, true, 65000, 65000); }},
      {"JPEG, progressive CMYK, claims 26000 x 26000", ".jpg", PageFileType::Jpeg,
       [] { return TinyJpeg(JpegKind::Cmyk, true, 26000, 26000); }},
      {"JPEG, baseline grey, claims 46340 x 46340", ".jpg", PageFileType::Jpeg,
       [] { return TinyJpeg(JpegKind::Grey, false, 46340, 46340); }},
      {"PDF, one 4-megapixel image drawn 2000 times", ".pdf", PageFileType::Pdf, RepeatedImagePdf},
      {"TIFF, 20000 pages of 16 x 16, stopped after the first", ".tif", PageFileType::Tiff,
       [] { return ManyPageTiff(20000); }, 1},
      {"TIFF, 5000 pages of 16 x 16, every page", ".tif", PageFileType::Tiff, [] { return ManyPageTiff(5000); }},
  };
  for (const int dpi : {600, 1200}) {
    const std::string a4 = "A4 " + std::to_string(dpi) + " dpi, ";
    const auto add = [&](const char* what, const char* extension, PageFileType type, std::function<Bytes()> make) {
      cases.push_back({a4 + what, extension, type, std::move(make)});
    };
    add("grey baseline JPEG", ".jpg", PageFileType::Jpeg, [dpi] { return A4Jpeg(dpi, false); });
    add("colour progressive JPEG", ".jpg", PageFileType::Jpeg, [dpi] { return A4Jpeg(dpi, true); });
    add("24-bit BMP", ".bmp", PageFileType::Bmp, [dpi] { return A4Bmp(dpi); });
    add("TIFF of one JPEG strip", ".tif", PageFileType::Tiff, [dpi] { return A4Tiff(dpi, TiffLayout::JpegStrip); });
    add("TIFF of 2048 x 2048 tiles", ".tif", PageFileType::Tiff, [dpi] { return A4Tiff(dpi, TiffLayout::Tiles); });
    add("TIFF of one strip in three planes", ".tif", PageFileType::Tiff,
        [dpi] { return A4Tiff(dpi, TiffLayout::Planes); });
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orla_page_file_costs_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    if (c.name.find(filter) != std::string::npos) Run(c, dir);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
