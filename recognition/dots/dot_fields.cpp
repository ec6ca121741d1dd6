// Dots inside a field or a line of dots. A photo's halftone screen covers its light tones with
// fields of specks on small lattices, and their edges and its other tones with lines of them;
// every speck would start a frame search of its own.
//
// No reference dot lies inside a field: on the block's side of both reference rows the band
// one and two pitches in is empty (the data and the cell map begin further in). So a dot with
// dots on all four sides one short step away, or with two dots on opposite sides closer than
// any pitch the search takes, starts no frame.
//
// A row's own dots lie inside the line the row is, but past the far end of each row, away from
// the corner, lies the gap between blocks, and the two dots there lie inside no line: a dot
// with dots one and two short steps away on both sides along one line starts no frame either,
// and the search still enters every row from its far end.
//
// Such dots stay on the page for the frames traced through them.

#include <algorithm>
#include <array>

#include "get_position.h"
#include "zero_bytes.h"

using orla::Point;

namespace {

// Steps up to 8 pixels stay within a block's empty band: under two pitches at 300 dots per
// inch, under one at 600.
constexpr int kLongestStep = 8;
constexpr int kLongestStep2 = kLongestStep * kLongestStep;
// Closer than three quarters of the pitch at 300 dots per inch (3.18 pixels), the nearest a
// first block's row neighbour may lie.
constexpr int kClosestPair2 = 8;
// The shortest step of four around a dot: one pixel or a diagonal one is a pair's already.
constexpr int kShortestFour2 = 4;

struct Steps {
  std::array<Point, 64> at{};
  int count = 0;
};

// One step of each pair of opposite steps.
constexpr Steps PairSteps() {
  Steps steps;
  for (int j = 0; j * j <= kClosestPair2; ++j) {
    for (int i = -2; i <= 2; ++i) {
      if ((j > 0 || i > 0) && i * i + j * j <= kClosestPair2) steps.at[steps.count++] = Point{i, j};
    }
  }
  return steps;
}

// One step of each four that are quarter turns of each other.
constexpr Steps FourSteps() {
  Steps steps;
  for (int i = 1; i * i <= kLongestStep2; ++i) {
    for (int j = 0; j * j <= kLongestStep2; ++j) {
      const int d2 = i * i + j * j;
      if (d2 >= kShortestFour2 && d2 <= kLongestStep2) steps.at[steps.count++] = Point{i, j};
    }
  }
  return steps;
}

constexpr Steps kPairs = PairSteps();
constexpr Steps kFours = FourSteps();

}  // namespace

template <typename Visit>
bool CGetPosition::AnyDotNear(int x, int y, Visit visit) const {
  const int left = std::max(x - kLongestStep, 0);
  const int right = std::min(x + kLongestStep, pageWidth - 1);
  if (left > right) return false;
  const int length = right - left + 1;
  const int readable = std::max(length, page->stride - left);
  for (int j = std::max(y - kLongestStep, 0); j <= std::min(y + kLongestStep, pageHeight - 1); ++j) {
    bool found = false;
    orla::ForEachZeroByte(page->rows[j].get() + left, length, readable, [&](int k) {
      const Point step{left + k - x, j - y};
      if (step.x * step.x + step.y * step.y > kLongestStep2 || step == Point{}) return true;
      found = visit(step);
      return !found;
    });
    if (found) return true;
  }
  return false;
}

bool CGetPosition::HasDotsAround(int x, int y, Point step) const {
  return IsDot(x + step.x, y + step.y) && IsDot(x - step.x, y - step.y) && IsDot(x - step.y, y + step.x) &&
         IsDot(x + step.y, y - step.x);
}

bool CGetPosition::InsideDotPair(int x, int y) const {
  for (int k = 0; k < kPairs.count; ++k) {
    const Point s = kPairs.at[static_cast<std::size_t>(k)];
    if (IsDot(x + s.x, y + s.y) && IsDot(x - s.x, y - s.y)) return true;
  }
  return false;
}

// Step by step, nearest pairs first: inside a screen's fields, where most of its dots lie, the
// first few steps tell.
bool CGetPosition::InsideDotField(int x, int y) const {
  if (InsideDotPair(x, y)) return true;
  for (int k = 0; k < kFours.count; ++k) {
    if (HasDotsAround(x, y, kFours.at[static_cast<std::size_t>(k)])) return true;
  }
  return false;
}

bool CGetPosition::InsideDotLine(int x, int y, Point s) const {
  return IsDot(x - s.x, y - s.y) && IsDot(x + 2 * s.x, y + 2 * s.y) && IsDot(x - 2 * s.x, y - 2 * s.y);
}

// From the dots near it: a line needs one, and away from the fields most dots have few.
bool CGetPosition::InsideDotLine(int x, int y) const {
  return AnyDotNear(x, y, [&](Point s) { return InsideDotLine(x, y, s); });
}

// The pairs as a field is looked at, then the dots near it once for both a field's four steps
// and a line.
bool CGetPosition::InsideDotFieldOrLine(int x, int y) const {
  if (InsideDotPair(x, y)) return true;
  return AnyDotNear(x, y, [&](Point s) {
    return (s.x * s.x + s.y * s.y >= kShortestFour2 && HasDotsAround(x, y, s)) || InsideDotLine(x, y, s);
  });
}
