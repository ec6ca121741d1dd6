// The threshold estimate and the dot map on an A4 page at 600 dots per inch (4961 x 7016),
// printed with a dense field of 3 x 3 dots over mid-grey noise.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "halvo_pic.h"
#include "scripted_progress.h"
#include "shading_reg.h"

namespace {

// Times two recognizer stages, the threshold estimate and binarizing plus component collection,
// over one synthetic A4 grey page that is built once and shared by both benchmarks. The dot-map
// benchmark runs twice, with and without a progress sink.
constexpr int kWidth = 4961;
constexpr int kHeight = 7016;

// Recognize is stubbed to report nothing found, so only the stages called directly below are
// timed.
class BenchRecognizer : public CShadingReg {
 public:
  orla::RecognizeResult Recognize(CHalvoPic*, int) override { return orla::kRecognizeNothingFound; }
};

const CHalvoPic& A4Page() {
  static CHalvoPic page;
  // A zero width marks the page as not yet built, so it is filled on the first call only.
  if (page.width == 0) {
    page.CreateBlank8(kWidth, kHeight);
    // The fixed seed gives the same page on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> paper(225, 255);
    std::bernoulli_distribution dot(0.5);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) page.rows[static_cast<std::size_t>(y)][x] = static_cast<std::uint8_t>(paper(random));
    // Dot rows are 6 pixels apart and dots 12 apart, with every other row shifted by 6: y=4 starts
    // at x=4, y=10 at x=10.
    for (int y = 4; y + 3 < kHeight; y += 6)
      for (int x = 4 + (y / 6 % 2) * 6; x + 3 < kWidth; x += 12)
        if (dot(random))
          for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) page.rows[static_cast<std::size_t>(y + j)][x + i] = 40;
  }
  return page;
}

void Threshold(benchmark::State& state) {
  const CHalvoPic& page = A4Page();
  BenchRecognizer reg;
  reg.page = const_cast<CHalvoPic*>(&page);
  for (auto _ : state) benchmark::DoNotOptimize(reg.ComputeThreshold());
}
BENCHMARK(Threshold)->Unit(benchmark::kMillisecond);

void DotMap(benchmark::State& state) {
  const CHalvoPic& page = A4Page();
  const bool withProgress = state.range(0) != 0;
  for (auto _ : state) {
    // Copying the page and setting up the recognizer stay outside the timed part.
    state.PauseTiming();
    CHalvoPic copy;
    copy = page;
    BenchRecognizer reg;
    reg.page = &copy;
    reg.pageWidth = copy.width;
    reg.pageHeight = copy.height;
    orla::test::ScriptedProgress progress(0, 100);
    state.ResumeTiming();
    // The null progress pointer for argument 0 against the scripted one for argument 1 shows what
    // progress reporting costs.
    reg.Binarize(128, withProgress ? &progress : nullptr);
    reg.CollectComponents(withProgress ? &progress : nullptr, true);
  }
}
BENCHMARK(DotMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
