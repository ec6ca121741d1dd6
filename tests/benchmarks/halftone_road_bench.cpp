// What a page with a screened photo and no pattern costs beside its clean page, the blank page
// of the same size, as a user meets it: each A4 page at 600 dots per inch (bench_pages.h: the
// blank page, and the photo over the top 40 percent screened by a dispersed 4x4, a dispersed
// 8x8 and a clustered 6x6 matrix) written as a PDF, a TIFF (deflate), a BMP and a JPEG (quality
// 95) file and read through RunPageFile as Track reads it; and beside them the recognizer alone
// on the page in memory. Each page's time is the median of the rounds (the pages and formats
// taken in turn in every round, so a slower spell of the machine falls on all of them), and
// its ratio to the blank page of the same road.
//
// None of the pages holds a pattern: a record from any of them fails the bench.
//
// Run: build/tests/benchmarks/halftone_road_bench [rounds]

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_pages.h"
#include "page_files.h"
#include "shading_reg.h"
#include "track/page_file_run.h"
#include "tracking_records.h"
#include "windowless_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using orla::bench::Page;

constexpr std::array<Page, 4> kPages{orla::bench::Blank600, orla::bench::Photo600, orla::bench::Photo8x8600,
                                     orla::bench::Photo6x6600};
constexpr std::array<const char*, 4> kPageNames{"blank", "photo, dispersed 4x4", "photo, dispersed 8x8",
                                                "photo, clustered 6x6"};

struct Road {
  const char* name;
  const char* extension;
  orla::PageFileType type;
};
constexpr std::array<Road, 4> kRoads{{{"PDF", ".pdf", orla::PageFileType::Pdf},
                                      {"TIFF", ".tif", orla::PageFileType::Tiff},
                                      {"BMP", ".bmp", orla::PageFileType::Bmp},
                                      {"JPEG", ".jpg", orla::PageFileType::Jpeg}}};
// The columns: the page in memory, then the roads.
constexpr std::size_t kColumns = kRoads.size() + 1;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

orla::pattern::GreyPage GreyOf(const CHalvoPic& pic) {
  orla::pattern::GreyPage page;
  page.width = pic.width;
  page.height = pic.height;
  page.dpi = pic.dpiX;
  page.pixels.reserve(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height));
  for (int y = 0; y < pic.height; ++y) {
    const std::uint8_t* row = pic.rows[static_cast<std::size_t>(y)].get();
    page.pixels.insert(page.pixels.end(), row, row + pic.width);
  }
  return page;
}

bool WriteFile(const orla::pattern::GreyPage& page, const Road& road, const std::string& path) {
  switch (road.type) {
    case orla::PageFileType::Pdf: return orla::pattern::WritePdfFile(std::span(&page, 1), path);
    case orla::PageFileType::Tiff: return orla::pattern::WriteTiffFile(std::span(&page, 1), path);
    case orla::PageFileType::Bmp: return orla::pattern::WriteBmpFile(page, path);
    default: return orla::pattern::WriteJpegFile(page, path, 95);
  }
}

// The records the road found valid; a message to the dialog counts as a failure too.
int RecordsFound(bool& failed) {
  int found = 0;
  for (const TrackingRecord& record : g_TrackingRecords) found += record.Valid == 1 ? 1 : 0;
  failed = failed || found != 0;
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orla_halftone_road_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::array<std::array<std::string, kRoads.size()>, kPages.size()> files;
  for (std::size_t p = 0; p < kPages.size(); ++p) {
    const orla::pattern::GreyPage grey = GreyOf(orla::bench::A4(kPages[p]));
    for (std::size_t r = 0; r < kRoads.size(); ++r) {
      files[p][r] = (dir / (std::string("page") + std::to_string(p) + kRoads[r].extension)).string();
      if (!WriteFile(grey, kRoads[r], files[p][r])) {
        std::fprintf(stderr, "cannot write %s\n", files[p][r].c_str());
        std::filesystem::remove_all(dir);
        return 2;
      }
    }
  }

  bool failed = false;
  std::array<std::array<std::vector<double>, kColumns>, kPages.size()> times;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t p = 0; p < kPages.size(); ++p) {
      ClearTrackingRecords();
      {
        CShadingReg reg;
        const auto start = Clock::now();
        reg.Recognize(&orla::bench::A4(kPages[p]), 0);
        times[p][0].push_back(MillisecondsSince(start));
      }
      if (RecordsFound(failed) != 0) std::printf("%s in memory: a record found\n", kPageNames[p]);
      for (std::size_t r = 0; r < kRoads.size(); ++r) {
        ClearTrackingRecords();
        orla::bench::WindowlessHost host;
        CShadingReg reg;
        const auto start = Clock::now();
        orla::RunPageFile(kRoads[r].type, files[p][r], reg, g_TrackingRecords, host);
        times[p][r + 1].push_back(MillisecondsSince(start));
        if (RecordsFound(failed) != 0) std::printf("%s as %s: a record found\n", kPageNames[p], kRoads[r].name);
        for (const int id : host.dialogMessages) {
          std::printf("%s as %s: message %d to the dialog\n", kPageNames[p], kRoads[r].name, id);
        }
        failed = failed || !host.dialogMessages.empty();
      }
    }
  }
  std::filesystem::remove_all(dir);
  ClearTrackingRecords();

  std::printf("A4 at 600 dpi, no pattern; ms a page (median of %d) and times the blank page of the same road\n",
              rounds);
  std::printf("%-22s %18s", "page", "in memory");
  for (const Road& road : kRoads) std::printf(" %18s", road.name);
  std::printf("\n");
  std::array<double, kColumns> blank{};
  for (std::size_t c = 0; c < kColumns; ++c) blank[c] = Median(times[0][c]);
  for (std::size_t p = 0; p < kPages.size(); ++p) {
    std::printf("%-22s", kPageNames[p]);
    for (std::size_t c = 0; c < kColumns; ++c) {
      const double ms = Median(times[p][c]);
      std::printf(" %9.0f (%5.2fx)", ms, ms / blank[c]);
    }
    std::printf("\n");
  }
  if (failed) std::printf("FAILED: a page without a pattern gave a record or a message\n");
  return failed ? 1 : 0;
}
