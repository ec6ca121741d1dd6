// Whether the blocks read on one lattice lie on one grid of tiles, as one print lays them, or
// on two grids moved against each other, as two prints on one lattice do.

#include "block_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orla::LatticeOffset;

struct Case {
  const char* name;
  std::vector<LatticeOffset> places;
  bool oneGrid;
};

TEST(BlockGrid, BlocksOfOnePrintLieOnOneGridAndTwoPrintsMovedByPitchesOnTwo) {
  // Tiles of 21 pitches along the rows; on a lattice turned against the page's axes (rows
  // along the diagonals), the tiles go along the page: steps (19, -19) and (19, 19).
  const std::vector<LatticeOffset> axis = {{0, 0}, {21, 0}, {42, 0}, {0, 21}, {63, 42}, {-21, 84}};
  const std::vector<LatticeOffset> diagonal = {{0, 0}, {38, -38}, {57, -57}, {76, -38}, {95, -19}, {114, 0}};
  const auto with = [](std::vector<LatticeOffset> places, std::initializer_list<LatticeOffset> more) {
    places.insert(places.end(), more);
    return places;
  };
  const Case cases[] = {
      {"no block", {}, true},
      {"one block", {{5, -7}}, true},
      {"one block read twice", {{5, -7}, {5, -7}}, true},
      {"one row of tiles", {{0, 0}, {21, 0}, {84, 0}}, true},
      {"one column of tiles", {{3, 3}, {3, 45}}, true},
      {"tiles along the rows", axis, true},
      {"tiles along the page, the rows diagonal", diagonal, true},
      {"a second print moved by whole tiles", with(axis, {{210, 105}}), true},
      {"tiles just apart", {{0, 0}, {12, 0}, {0, 12}}, true},
      // A second print a few pitches over: its blocks lie tiles away from the first's, but
      // not whole tiles.
      {"a second print moved by pitches", with(axis, {{-64, 82}}), false},
      {"a second print, the rows diagonal", with(diagonal, {{-64, 82}, {-45, 101}}), false},
      {"two blocks overlapping along a row", {{0, 0}, {11, 0}}, false},
      {"two blocks overlapping along a column", {{0, 0}, {0, -11}}, false},
      {"two blocks overlapping aslant", {{0, 0}, {7, 5}}, false},
      // Only a sum of steps is short: twice (25, 3) less (50, 9) is (0, -3).
      {"blocks far apart whose steps add up short", {{0, 0}, {25, 3}, {50, 9}}, false},
      {"a row of blocks at uneven steps", {{0, 0}, {21, 0}, {50, 0}}, false},
  };
  for (const Case& c : cases) {
    orla::BlockGrid grid;
    for (const LatticeOffset at : c.places) grid.Add(at);
    EXPECT_EQ(grid.OneGrid(), c.oneGrid) << c.name;
  }
}

TEST(BlockGrid, TellsWhichTileOfTheGridABlockLiesOn) {
  // The grid of steps (21, 0) and (0, 21) from (5, -7), spanned by the steps (42, 21) and
  // (63, 21) to two blocks far apart; a second print over it, (12, 15) pitches off.
  orla::BlockGrid grid;
  for (const LatticeOffset at : {LatticeOffset{5, -7}, LatticeOffset{47, 14}, LatticeOffset{68, 14}}) grid.Add(at);
  ASSERT_TRUE(grid.Spans());
  struct Place {
    LatticeOffset at;
    bool held;
  };
  const Place places[] = {{{5, -7}, true},   {{26, -7}, true},  {{-16, 56}, true}, {{5 + 12, -7 + 15}, false},
                          {{68, 50}, false}, {{5, -6}, false}, {{-4, 8}, false}};
  for (const Place& p : places) {
    EXPECT_EQ(grid.Holds(p.at), p.held) << p.at.u << " " << p.at.w;
    EXPECT_EQ(grid.TileOf(p.at) == grid.TileOf({5, -7}), p.held) << p.at.u << " " << p.at.w;
  }
  // Blocks of the second print lie on one tile of the grid, not the first print's.
  EXPECT_EQ(grid.TileOf({17, 8}), grid.TileOf({17 + 63, 8 - 21}));
  EXPECT_EQ(grid.TileOf({17, 8}), grid.TileOf({-4, 8}));
  EXPECT_NE(grid.TileOf({17, 8}), grid.TileOf({18, 8}));
}

}  // namespace
