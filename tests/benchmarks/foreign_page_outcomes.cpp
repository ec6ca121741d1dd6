// How the recognizer reads the pages made apart from this project (tests/recognition/
// foreign-pages): found, nothing or wrong, kind by kind. A statistics bench, not a timed one.
//
// Run: build/tests/benchmarks/foreign_page_outcomes [folder of the pages] [list] [part of a name]
// With "list", every page's outcome is printed on a line of its own, for comparing two builds
// page by page; with a part of a name, only the pages whose name holds it are read.

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "foreign_page_outcome.h"

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : ORLA_FOREIGN_PAGES_DIR;
  const bool list = argc > 2 && std::string(argv[2]) == "list";
  const std::string only = argc > 3 ? argv[3] : "";
  std::printf("%-40s | found / nothing / WRONG\n", "kind");
  std::array<int, 3> total{};
  for (const char* folder : {"single-print", "multi-print", "round-3"}) {
    std::map<std::string, std::array<int, 3>> tally;
    for (const orla::test::ForeignPage& page : orla::test::ForeignPagesIn(root / folder)) {
      if (page.name.find(only) == std::string::npos) continue;
      const orla::test::ForeignReading reading = orla::test::ReadForeignPage(page);
      ++tally[page.kind][static_cast<std::size_t>(reading.outcome)];
      ++total[static_cast<std::size_t>(reading.outcome)];
      if (list) {
        std::printf("page %s/%s | %s%s\n", folder, page.name.c_str(), orla::test::NameOf(reading.outcome),
                    reading.read ? "" : " (not read)");
        if (reading.outcome == orla::test::ForeignOutcome::Wrong) {
          const TrackingRecord& r = reading.record;
          std::printf("  shown: %s | %s | %s | %s | %s | %s\n", r.TimeStamp, r.SerialNumber, r.MACAddress, r.UserName,
                      r.JobName, r.Description);
        }
        std::fflush(stdout);
      }
    }
    for (const auto& [kind, t] : tally) {
      std::printf("%-40s | %5d / %7d / %5d\n", (std::string(folder) + "/" + kind).c_str(), t[0], t[1], t[2]);
    }
  }
  std::printf("%-40s | %5d / %7d / %5d\n", "all", total[0], total[1], total[2]);
  return 0;
}
