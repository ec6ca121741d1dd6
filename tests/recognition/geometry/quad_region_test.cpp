// The quadrilateral region's fill rule, and counting dots inside one.

#include <gtest/gtest.h>

#include "dot_page.h"
#include "quad_region.h"
#include "seeded_random.h"

namespace {

using orla::Point;
using orla::QuadRegion;

struct ContainsCase {
  Point p;
  bool inside;
};

// The square's corners (2, 2) and (6, 5) fill the pixels with 2 <= x < 6 and 2 <= y < 5, so (6,
// 2), (6, 4) and (2, 5) lie outside and (5, 4) lies inside.
TEST(QuadRegion, IncludesTheLeftAndTopEdgesButNotTheRightAndBottom) {
  const QuadRegion square({Point{2, 2}, Point{6, 2}, Point{6, 5}, Point{2, 5}});
  const ContainsCase cases[] = {
      {{2, 2}, true},  {{5, 2}, true},  {{6, 2}, false}, {{2, 4}, true}, {{2, 5}, false},
      {{5, 4}, true},  {{6, 4}, false}, {{5, 5}, false}, {{1, 3}, false}, {{3, 1}, false},
  };
  // Contains takes the pixel's column and line apart, not a Point.
  for (const ContainsCase& c : cases) EXPECT_EQ(square.Contains(c.p.x, c.p.y), c.inside) << c.p.x << "," << c.p.y;
  // The same square given clockwise from another corner fills the same pixels.
  const QuadRegion again({Point{6, 5}, Point{6, 2}, Point{2, 2}, Point{2, 5}});
  // The 8 x 8 sweep covers the square and a ring of pixels around it, so any difference the corner
  // order makes on an edge shows here.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(square.Contains(x, y), again.Contains(x, y));
}

TEST(QuadRegion, DiamondsAndBowTiesFollowTheEvenOddRule) {
  // A diamond around (10, 10): on line y the crossings are 10 -+ (4 - |y - 10|).
  const QuadRegion diamond({Point{10, 6}, Point{14, 10}, Point{10, 14}, Point{6, 10}});
  const ContainsCase cases[] = {
      {{10, 6}, false},  // the top vertex: crossings 10 and 10, an empty span
      {{10, 7}, true},  {{9, 7}, true},  {{11, 7}, false}, {{6, 10}, true}, {{13, 10}, true},
      {{14, 10}, false}, {{10, 13}, true}, {{10, 14}, false},
  };
  for (const ContainsCase& c : cases) EXPECT_EQ(diamond.Contains(c.p.x, c.p.y), c.inside) << c.p.x << "," << c.p.y;

  // A bow tie crossing at (5, 5): its left and right triangles are filled, nothing else.
  const QuadRegion bowTie({Point{0, 0}, Point{10, 10}, Point{10, 0}, Point{0, 10}});
  EXPECT_FALSE(bowTie.Contains(5, 1));
  EXPECT_FALSE(bowTie.Contains(5, 8));
  EXPECT_TRUE(bowTie.Contains(1, 5));
  EXPECT_TRUE(bowTie.Contains(9, 5));
  EXPECT_TRUE(bowTie.Contains(0, 1));
  EXPECT_FALSE(bowTie.Contains(1, 1));

  // Two pairs of repeated corners on one line enclose no area, so not even the line they lie on is
  // filled.
  const QuadRegion flat({Point{0, 3}, Point{9, 3}, Point{9, 3}, Point{0, 3}});
  for (int x = 0; x < 10; ++x) EXPECT_FALSE(flat.Contains(x, 3));
}

TEST(QuadRegion, CountsOnlyDotsInsideThePage) {
  CHalvoPic pic;
  orla::test::Blank(pic, 10, 10);
  orla::test::PaintDots(pic, {{0, 0}, {9, 9}, {5, 5}, {9, 0}});
  orla::test::StageRecognizer reg;
  reg.Use(pic);
  // Corners far off the page still count only the four painted dots, all of which lie on the 10 x
  // 10 page.
  EXPECT_EQ(reg.CountDarkInRegion(QuadRegion({Point{-5, -5}, Point{20, -5}, Point{20, 20}, Point{-5, 20}})), 4);
  // The right and bottom edges are left out, so (9, 9) and (9, 0) drop and only (0, 0) and (5, 5)
  // remain.
  EXPECT_EQ(reg.CountDarkInRegion(QuadRegion({Point{0, 0}, Point{9, 0}, Point{9, 9}, Point{0, 9}})), 2);
  // Four equal corners make an empty region, even over a painted dot.
  EXPECT_EQ(reg.CountDarkInRegion(QuadRegion({Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}})), 0);
}

TEST(QuadRegion, AWalkDownTheLinesCrossesThemWhereEachLineAlone) {
  orla::pattern::SeededRandom random(5);
  for (int query = 0; query < 2000; ++query) {
    // Small and large, steep and flat, off the page too.
    const int spread = query % 3 == 0 ? 8 : query % 3 == 1 ? 120 : 6000;
    std::array<Point, 4> corners;
    for (Point& c : corners) c = Point{random.Below(2 * spread) - spread / 2, random.Below(2 * spread) - spread / 2};
    // Every fifth query makes the edge between corners 1 and 2 level, a line with no single
    // crossing.
    if (query % 5 == 0) corners[2].y = corners[1].y;  // a flat edge
    const QuadRegion region(corners);
    const orla::PixelBox box = region.Bounds();
    // The walk starts up to a few lines above the region, or, every seventh query, half-way down
    // it, so a walk that does not begin at the top is checked too.
    const int firstY = box.top - random.Below(4) + (query % 7 == 0 ? (box.bottom - box.top) / 2 : 0);
    QuadRegion::LineWalk walk(region, firstY);
    // Running two lines past the bottom checks that the walk reports no crossings once it leaves
    // the region, as CrossingsOf does.
    for (int y = firstY; y <= box.bottom + 2; ++y) {
      const QuadRegion::LineCrossings expected = region.CrossingsOf(y);
      const QuadRegion::LineCrossings seen = walk.Next();
      // ASSERT stops the test at the first line that differs rather than reporting a flood of
      // them.
      ASSERT_EQ(seen.count, expected.count) << "query " << query << ", line " << y;
      for (int i = 0; i < expected.count; ++i) ASSERT_EQ(seen.x[i], expected.x[i]) << "query " << query << ", line " << y;
    }
  }
}

}  // namespace
