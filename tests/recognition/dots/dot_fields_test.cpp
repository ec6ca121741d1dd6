// Which dots lie inside a field or a line of dots: the specks of a halftone screen's light tones
// and lines do; no reference dot of a block lies inside a field, and the far end of each of its
// reference rows inside no line, at either resolution, on either lattice, in any quarter turn.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block_layout.h"
#include "dot_page.h"
#include "seeded_random.h"
#include "writer_dot_map.h"

namespace {

using orla::Point;
using orla::pattern::Lattice;

const orla::pattern::PatternRecord kRecord{"261210090745", "LM40211783", "00A0C9143B7E", "operator", "report.docx",
                                           "Accounts"};

struct Layout {
  int dpi;
  Lattice lattice;
  int quarterTurns;

  orla::pattern::PatternOptions Options() const {
    orla::pattern::PatternOptions options;
    options.page.dpi = dpi;
    options.page.dotSize = dpi == 300 ? 2 : 3;
    options.page.lattice = lattice;
    options.page.quarterTurns = quarterTurns;
    return options;
  }
  std::string Name() const {
    return std::to_string(dpi) + " dpi, " + (lattice == Lattice::Axis ? "axis" : "diagonal") + ", " +
           std::to_string(quarterTurns) + " quarter turns";
  }
};

const Layout kLayouts[] = {{300, Lattice::Diagonal, 0}, {600, Lattice::Diagonal, 0}, {300, Lattice::Axis, 0},
                           {600, Lattice::Axis, 0},     {300, Lattice::Diagonal, 1}, {600, Lattice::Axis, 3}};

// On every layout, no dot at one of the positions `at` of any block lies inside what
// `inside(reg, dot)` tells, and nearly all of those dots are on the page.
template <typename Inside>
void ExpectNoBlockDotInside(const std::vector<orla::pattern::LatticePoint>& at, Inside inside) {
  for (const Layout& l : kLayouts) {
    orla::test::WriterDotMap map(l.Options(), kRecord);
    ASSERT_TRUE(map.ok()) << l.Name();
    int dots = 0;
    for (std::size_t p = 0; p < map.made().placements.size(); ++p) {
      for (const orla::pattern::LatticePoint position : at) {
        const std::optional<Point> dot = map.Dot(static_cast<int>(p), position);
        if (!dot) continue;
        ++dots;
        EXPECT_FALSE(inside(map.reg, *dot))
            << l.Name() << ", block " << p << " at (" << dot->x << ", " << dot->y << ")";
      }
    }
    EXPECT_GT(dots, static_cast<int>(at.size() * map.made().placements.size()) * 9 / 10) << l.Name();
  }
}

TEST(DotFields, NoReferenceDotLiesInsideAField) {
  std::vector<orla::pattern::LatticePoint> reference;
  for (int k = 0; k < 12; ++k) {
    reference.push_back(orla::pattern::ReferenceAPosition(k));
    reference.push_back(orla::pattern::ReferenceBPosition(k));
  }
  ExpectNoBlockDotInside(reference, [](const auto& reg, Point dot) { return reg.InsideDotField(dot.x, dot.y); });
}

// A row's dots lie inside the line the row is, and at 300 dots per inch its corner dot inside
// the line of the marker's diagonal. But past the far end of each row lies the gap between
// blocks: the two dots there lie inside no line, and the search starts the row from them.
TEST(DotFields, TheFarEndOfEveryReferenceRowLiesInsideNoLine) {
  ExpectNoBlockDotInside({orla::pattern::ReferenceAPosition(0), orla::pattern::ReferenceAPosition(1),
                          orla::pattern::ReferenceBPosition(10), orla::pattern::ReferenceBPosition(11)},
                         [](const auto& reg, Point dot) { return reg.InsideDotLine(dot.x, dot.y); });
}

TEST(DotFields, AScreensLinesOfSpecksAreLinesOfDots) {
  // A line of 9 dots along step u; which of its middle dot, the dot next to its end and its
  // end lie inside.
  const struct {
    Point u;
    bool middle, nextToEnd, end;
  } lines[] = {
      {{4, 0}, true, false, false},  //
      {{0, 4}, true, false, false},  //
      {{2, 2}, true, false, false},  //
      {{3, -1}, true, false, false}, //
      {{8, 0}, true, false, false},  // the longest step looked at
      {{6, 6}, false, false, false}, // a row at 600 dots per inch: beyond it
  };
  for (const auto& l : lines) {
    CHalvoPic pic;
    orla::test::Blank(pic, 200, 200);
    const auto at = [&](int i) { return Point{100 + (i - 4) * l.u.x, 100 + (i - 4) * l.u.y}; };
    for (int i = 0; i < 9; ++i) orla::test::Paint(pic, at(i).x, at(i).y);
    orla::test::StageRecognizer reg;
    reg.Use(pic);
    const std::string what = "step (" + std::to_string(l.u.x) + ", " + std::to_string(l.u.y) + ")";
    EXPECT_EQ(reg.InsideDotLine(at(4).x, at(4).y), l.middle) << what << ", middle";
    EXPECT_EQ(reg.InsideDotLine(at(1).x, at(1).y), l.nextToEnd) << what << ", next to the end";
    EXPECT_EQ(reg.InsideDotLine(at(0).x, at(0).y), l.end) << what << ", end";
    EXPECT_FALSE(reg.InsideDotField(at(4).x, at(4).y) && l.u.x * l.u.x + l.u.y * l.u.y > 8)
        << what << ", a line is no field";
  }
}

TEST(DotFields, AScreensLightTonesAreFieldsOfDots) {
  // A field of 9 x 9 dots on the lattice of steps u and its quarter turn; which of its centre
  // dot, the middle of its top edge and its corner lie inside.
  const struct {
    Point u;
    bool centre, edge, corner;
  } screens[] = {
      {{2, 0}, true, true, false},   // every other pixel: the edge's dots too lie between two
      {{2, 2}, true, true, false},   //
      {{4, 0}, true, false, false},  // every fourth pixel along the axes, as a 4 x 4 screen's lightest tone
      {{3, 3}, true, false, false},  // the pitch of 300 dots per inch, filled as no block is
      {{8, 0}, true, false, false},  // an 8 x 8 screen's lightest tone
      {{9, 0}, false, false, false}, // steps beyond a block's empty band are not looked at
  };
  for (const auto& s : screens) {
    CHalvoPic pic;
    orla::test::Blank(pic, 200, 200);
    const Point across{-s.u.y, s.u.x};
    const auto at = [&](int i, int j) {
      return Point{100 + (i - 4) * s.u.x + (j - 4) * across.x, 100 + (i - 4) * s.u.y + (j - 4) * across.y};
    };
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 9; ++j) orla::test::Paint(pic, at(i, j).x, at(i, j).y);
    orla::test::StageRecognizer reg;
    reg.Use(pic);
    const std::string what = "step (" + std::to_string(s.u.x) + ", " + std::to_string(s.u.y) + ")";
    EXPECT_EQ(reg.InsideDotField(at(4, 4).x, at(4, 4).y), s.centre) << what << ", centre";
    EXPECT_EQ(reg.InsideDotField(at(4, 0).x, at(4, 0).y), s.edge) << what << ", edge";
    EXPECT_EQ(reg.InsideDotField(at(0, 0).x, at(0, 0).y), s.corner) << what << ", corner";
  }
}

// The one look that marks the dots set aside answers as the two tests do, on dots laid at
// random, sparse and dense, and near the page's edges.
TEST(DotFields, FieldOrLineIsEitherTest) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    orla::pattern::SeededRandom random(seed);
    CHalvoPic pic;
    orla::test::Blank(pic, 60, 50);
    const double density = 0.02 + 0.1 * static_cast<double>(seed);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (random.Chance(density)) orla::test::Paint(pic, x, y);
    orla::test::StageRecognizer reg;
    reg.Use(pic);
    int inside = 0;
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        if (!reg.IsDot(x, y)) continue;
        const bool either = reg.InsideDotField(x, y) || reg.InsideDotLine(x, y);
        inside += either ? 1 : 0;
        ASSERT_EQ(reg.InsideDotFieldOrLine(x, y), either) << "seed " << seed << " at " << x << "," << y;
      }
    }
    EXPECT_GT(inside, 0) << "seed " << seed;
  }
}

}  // namespace
