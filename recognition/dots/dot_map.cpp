// The second stage of a pass: the binarized page becomes the dot map, one pixel of value 0
// at the centre of every printed dot and 255 everywhere else.
//
// The binarized page itself is what the fills and the gap test read while the components are
// collected, so the page needs no copies: a fill marks the dark pixels it takes on the page,
// with a value neither dark nor white. It is cleared and the dots are painted in once the
// walk is over.

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "dot_components.h"
#include "flood_fill.h"
#include "page_walk.h"
#include "progress_share.h"
#include "shading_reg.h"

namespace {

// A candidate dot in one word: its centre as the pixel index y x width + x, above its pixel
// count (below 32). A noisy page has hundreds of thousands of them: eight bytes each, in
// blocks that are never copied, they stay well below the page, where a list of three ints
// that doubles as it grows would pass it.
using Candidate = std::uint64_t;
constexpr int kCountBits = 5;
static_assert(orla::kLargestDot < (1 << kCountBits));

// A dark pixel a fill has taken: no longer one the walk stops at or a fill takes, still dark
// to the gap test.
constexpr std::uint8_t kTaken = 1;

// A page read as it is, not binarized, keeps its greys until here: only 0 is dark, so every
// other value becomes white, which leaves the fills the one value to mark.
std::vector<std::uint8_t*> RowTable(CHalvoPic& pic, int width, int height, bool blackAndWhite) {
  std::vector<std::uint8_t*> rows;
  rows.reserve(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pic.rows[y].get();
    if (!blackAndWhite) {
      for (int x = 0; x < width; ++x) row[x] = row[x] == 0 ? 0 : 255;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

orla::RecognizeResult CShadingReg::CollectComponents(orla::ProgressSink* progress, bool blackAndWhite) {
  int start = 0;
  int share = 0;
  if (orla::ProgressAlive(progress)) {
    start = progress->Position();
    share = orla::ProgressShare(*progress, 20);
  }

  const int width = page->width;
  const int height = std::min<int>(page->height, static_cast<int>(page->rows.size()));
  const std::vector<std::uint8_t*> rows = RowTable(*page, width, height, blackAndWhite);
  auto open = [&](int x, int y) { return x >= 0 && x < width && y >= 0 && y < height && rows[y][x] == 0; };
  // A photo's dark tones are millions of pixels, each asked about from its eight neighbours:
  // away from the page's edges the eight are read at once.
  auto free = [&](int x, int y) -> unsigned {
    if (x < 1 || x + 1 >= width || y < 1 || y + 1 >= height) return orla::FreeNeighbours(x, y, open);
    const std::uint8_t* up = rows[y - 1];
    const std::uint8_t* level = rows[y];
    const std::uint8_t* down = rows[y + 1];
    const auto dark = [](std::uint8_t v) { return static_cast<unsigned>(v == 0); };
    // Bit i for neighbour i of the fill's order: up, up-left, left, down-left, down,
    // down-right, right, up-right.
    return dark(up[x]) | dark(up[x - 1]) << 1 | dark(level[x - 1]) << 2 | dark(down[x - 1]) << 3 |
           dark(down[x]) << 4 | dark(down[x + 1]) << 5 | dark(level[x + 1]) << 6 | dark(up[x + 1]) << 7;
  };
  auto mark = [&](int x, int y) { rows[y][x] = kTaken; };

  orla::SizeHistogram sizes{};
  std::deque<Candidate> candidates;
  auto fill = std::make_unique<orla::FillList>();
  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  int lastDelta = 0;
  bool cancelled = false;
  orla::ProgressVisits visits(progress);
  for (int y = 0; y < height && !cancelled; ++y) {
    const std::uint8_t* row = rows[y];
    for (int x = orla::NextStop(row, 0, width, visits); x < width; x = orla::NextStop(row, x + 1, width, visits)) {
      if (visits.Due() && orla::ProgressAlive(progress)) {
        const double index = static_cast<double>(y) * width + x;
        const int delta = static_cast<int>(index * share / pixels);
        if (delta != lastDelta) {
          lastDelta = delta;
          progress->SetPos(start + delta);
        }
        progress->PumpMessages();
        if (progress->Cancelled()) {
          cancelled = true;
          break;
        }
      }
      if (row[x] != 0) continue;
      orla::ComponentExtent extent{0, x, x, y, y};
      orla::FillComponent(*fill, x, y, extent, free, mark);
      if (!orla::HasDotShape(extent) || orla::HasRowGap(extent, rows)) continue;
      const std::uint64_t centre = static_cast<std::uint64_t>((extent.minY + extent.maxY) / 2) * static_cast<std::uint64_t>(width) +
                                   static_cast<std::uint64_t>((extent.minX + extent.maxX) / 2);
      candidates.push_back(centre << kCountBits | static_cast<std::uint64_t>(extent.count));
      ++sizes[extent.count];
    }
  }

  for (CHalvoPic::Row& row : page->rows) std::memset(row.get(), 255, static_cast<std::size_t>(page->stride));
  noiseSizeLimit = orla::NoiseSizeLimit(sizes);
  for (const Candidate c : candidates) {
    const auto count = static_cast<int>(c & ((1u << kCountBits) - 1));
    const std::uint64_t centre = c >> kCountBits;
    const auto uWidth = static_cast<std::uint64_t>(width);
    if (count > noiseSizeLimit) page->rows[centre / uWidth][centre % uWidth] = 0;
  }
  return orla::ProgressAlive(progress) && progress->Cancelled() ? orla::kRecognizeCancelled : orla::kRecognizeFound;
}
