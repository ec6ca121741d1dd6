// How far a print's blocks lie off the fit of their print, as the recognizer settles a page:
// the spread per axis and the farthest block, in pitches, kind by kind of page. These are the
// page's own measurements that set how far off a block may lie and still be its print's; a
// second print a quarter of a pitch off stands apart where they are small. A statistics bench,
// not a timed one.
//
// Run: build/tests/benchmarks/print_spreads [seeds per kind, default 10] [folder of the foreign
//        pages, default the tests' own]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "damage_levels.h"
#include "foreign_page_outcome.h"
#include "page_files.h"
#include "shading_reg.h"
#include "tracking_records.h"

namespace {

using orla::pattern::Lattice;

struct Tally {
  std::vector<double> spreads;
  std::vector<double> farthest;
  int unsettled = 0;  // pages on which no print settled
};

void Note(Tally& tally, const CShadingReg& reg) {
  const auto spreads = reg.prints.Spreads();
  if (spreads.empty()) {
    ++tally.unsettled;
    return;
  }
  tally.spreads.push_back(spreads.front().spread);
  tally.farthest.push_back(spreads.front().farthest);
}

double At(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
}

void Print(const std::string& kind, const Tally& t) {
  std::printf("%-52s | %5zu | %6.3f %6.3f %6.3f | %6.3f %6.3f | %d\n", kind.c_str(), t.spreads.size(),
              At(t.spreads, 0.5), At(t.spreads, 0.9), At(t.spreads, 1.0), At(t.farthest, 0.9), At(t.farthest, 1.0),
              t.unsettled);
  std::fflush(stdout);
}

struct Kind {
  std::string name;
  Lattice lattice;
  bool roundPerBlock;
  int dpi;
  double blur;
};

// One print of a random record filling a quarter of an A4 page, its payload plain so that the
// record is made once the page is settled.
orla::pattern::PatternPage MakePage(const Kind& k, std::uint64_t seed) {
  orla::pattern::SeededRandom random(seed * 7919 + static_cast<std::uint64_t>(k.dpi));
  const orla::pattern::PatternRecord record = orla::pattern::RandomRecord(random);
  orla::pattern::PatternOptions options;
  options.payload.compression = orla::pattern::Compression::Plain;
  options.shuffle = true;
  orla::pattern::PageOptions& page = options.page;
  const int scale = k.dpi / 300;
  page.dpi = k.dpi;
  page.lattice = k.lattice;
  page.roundPerBlock = k.roundPerBlock;
  page.quarterTurns = random.Below(4);
  page.dotSize = scale == 1 ? 2 : 3;
  page.width = 1240 * scale;
  page.height = 1754 * scale;
  page.marginPitches = 12;
  page.seed = seed;
  page.damage.blurSigma = k.blur;
  return orla::pattern::MakeFilledPage(record, options, page.width, page.height);
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 10;
  const std::filesystem::path foreign = argc > 2 ? argv[2] : ORLA_FOREIGN_PAGES_DIR;
  std::printf("%-52s | %5s | spread: median   p90    max | farthest: p90 max | unsettled\n", "pages (pitches)",
              "pages");
  for (const int dpi : {300, 600}) {
    for (const auto& [layout, lattice, rounded] :
         {std::tuple{"45 degrees", Lattice::Diagonal, false}, std::tuple{"axis-aligned", Lattice::Axis, false},
          std::tuple{"axis-aligned, blocks on whole pixels", Lattice::Axis, true}}) {
      for (const double blur : {0.0, 0.5, 1.0, 1.5, 2.0}) {
        const Kind k{std::to_string(dpi) + " dpi, " + layout + ", blur " + std::to_string(blur).substr(0, 3), lattice,
                     rounded, dpi, blur};
        Tally tally;
        for (int seed = 1; seed <= seeds; ++seed) {
          const orla::pattern::PatternPage made = MakePage(k, static_cast<std::uint64_t>(seed));
          CHalvoPic pic;
          if (!made.ok() || !orla::pattern::ToHalvoPic(made.page, pic)) {
            std::fprintf(stderr, "%s seed %d: page not made\n", k.name.c_str(), seed);
            return 1;
          }
          CShadingReg reg;
          reg.Recognize(&pic, 0);
          ClearTrackingRecords();
          Note(tally, reg);
        }
        Print(k.name, tally);
      }
    }
  }
  for (const char* folder : {"single-print", "round-3"}) {
    std::vector<std::pair<std::string, Tally>> kinds;
    for (const orla::test::ForeignPage& page : orla::test::ForeignPagesIn(foreign / folder)) {
      const bool gzipped = page.path.ends_with(".gz");
      const orla::test::UnpackedPage unpacked(gzipped ? page.path : std::string());
      const std::string path = gzipped ? unpacked.path() : page.path;
      std::uint8_t first[2] = {};
      std::size_t got = 0;
      if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        got = std::fread(first, 1, 2, f);
        std::fclose(f);
      }
      CShadingReg reg;
      orla::bench::WindowlessHost host;
      orla::RunPageFile(orla::PageFileTypeOf(std::span<const std::uint8_t>(first, got), path), path, reg,
                        g_TrackingRecords, host);
      ClearTrackingRecords();
      auto at = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == page.kind; });
      if (at == kinds.end()) at = kinds.insert(kinds.end(), {page.kind, Tally{}});
      Note(at->second, reg);
    }
    for (const auto& [kind, tally] : kinds) Print(std::string("foreign ") + folder + "/" + kind, tally);
  }
  return 0;
}
