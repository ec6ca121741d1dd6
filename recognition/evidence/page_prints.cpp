#include "page_prints.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "block_check.h"

namespace orla {

bool PagePrints::NoteOn(Print& print, const NotedReading& noted) {
  ++print.blocks;
  return NoteBlockReadings(print.evidence, noted.b, noted.reading, noted.nextReading, noted.trust);
}

bool PagePrints::Note(const ReferenceRow& rowA, const ReferenceRow& rowB, int b, const BlockReading& reading,
                      const BlockReading& nextReading, const ValueTrust& trust) {
  const bool onPage = NoteBlockReadings(page_, b, reading, nextReading, trust);
  const NotedReading& noted =
      readings_.emplace_back(NotedReading{rowA, rowB, b, reading, nextReading, trust, PoseOf(rowA, rowB)});
  for (Print& print : prints_) {
    if (const std::optional<LatticeOffset> at = print.lattice.Place(rowA, rowB)) {
      print.lattice.Add(rowA, rowB, *at);
      return NoteOn(print, noted) || onPage;
    }
  }
  if (Count() == kMostPrints) return onPage;
  return NoteOn(prints_.emplace_back(PrintLattice(rowA, rowB)), noted) || onPage;
}

bool PagePrints::Disputed() const {
  return std::any_of(page_.begin(), page_.end(), [](const BlockEvidence& e) { return e.Disputed(); });
}

void PagePrints::Settle() {
  std::vector<int> order(prints_.size());
  for (std::size_t p = 0; p < order.size(); ++p) order[p] = static_cast<int>(p);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return prints_[static_cast<std::size_t>(a)].blocks > prints_[static_cast<std::size_t>(b)].blocks;
  });
  std::vector<PrintLattice> walked;
  for (const int p : order) walked.push_back(prints_[static_cast<std::size_t>(p)].lattice);
  prints_.clear();
  latticePrints_.clear();

  std::vector<BlockPose> poses;
  poses.reserve(readings_.size());
  for (const NotedReading& r : readings_) poses.push_back(r.pose);
  const double apart = Disputed() ? kPrintsApart : kPrintsApartBeyondDoubt;

  // Each print settled over the readings that no print of more blocks took, from the block its
  // walked lattice placed best; then prints of the readings none of them took.
  std::vector<bool> taken(readings_.size(), false);
  std::vector<PrintLattice::BlockPlace> places(readings_.size());
  std::vector<SettledPrint> settled;
  for (std::size_t next = 0; settled.size() < static_cast<std::size_t>(kMostPrints); ++next) {
    std::optional<std::size_t> seed;
    if (next < walked.size()) {
      const std::vector<std::size_t> on = PlacedOn(walked[next], taken, places);
      if (on.empty()) continue;
      seed = *std::min_element(on.begin(), on.end(),
                               [&](std::size_t a, std::size_t b) { return places[a].Off() < places[b].Off(); });
    } else {
      const auto left = std::find(taken.begin(), taken.end(), false);
      if (left == taken.end()) break;
      seed = static_cast<std::size_t>(left - taken.begin());
    }
    SettledPrint print = SettlePrint(poses, taken, *seed, apart);
    // A reading its own print does not hold (a frame of no print's shape) is left out.
    taken[*seed] = true;
    if (print.members.empty()) continue;
    for (const std::size_t i : print.members) taken[i] = true;
    settled.push_back(std::move(print));
  }

  // A turned print crosses another's lattice in bands, where its blocks lie on both: each
  // reading goes to the settled print that places it nearest, as a share of its reach.
  std::vector<std::vector<std::size_t>> groups(settled.size());
  std::vector<std::vector<PrintLattice::BlockPlace>> placed(settled.size(),
                                                            std::vector<PrintLattice::BlockPlace>(readings_.size()));
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    std::optional<std::size_t> best;
    double nearest = 0;
    for (std::size_t l = 0; l < settled.size(); ++l) {
      const std::optional<PrintLattice::BlockPlace> place = PlaceOn(settled[l], poses[i]);
      if (!place || !place->OnLattice()) continue;
      const double off = place->Off() / place->tolerance;
      if (!best || off < nearest) {
        best = l;
        nearest = off;
      }
      placed[l][i] = *place;
    }
    if (best) groups[*best].push_back(i);
  }
  spreads_.clear();
  for (std::size_t l = 0; l < settled.size(); ++l) {
    if (groups[l].empty()) continue;
    NoteAsPrint(latticePrints_, FitTo(groups[l], placed[l]), groups[l]);
    NoteTold(groups[l], placed[l], settled[l].fit.Pitch());
    const double pitch = settled[l].fit.Pitch();
    double farthest = 0;
    for (const std::size_t i : groups[l]) farthest = std::max(farthest, placed[l][i].Off() / pitch);
    spreads_.push_back(
        {static_cast<int>(groups[l].size()), settled[l].spread / pitch, settled[l].reach / pitch, farthest});
  }
  std::stable_sort(spreads_.begin(), spreads_.end(),
                   [](const Spread& a, const Spread& b) { return a.blocks > b.blocks; });
}

void PagePrints::NoteTold(const std::vector<std::size_t>& members, const std::vector<PrintLattice::BlockPlace>& places,
                          double pitch) {
  std::vector<std::vector<std::size_t>> parts{members};
  bool told = true;
  if (!OnOneGrid(members, places)) {
    // Two prints on one lattice lie on the tiles of the grid they share, each print on tiles of
    // its own.
    std::optional<std::vector<std::vector<std::size_t>>> byGrid = PartedByGrid(members, places);
    told = byGrid.has_value();
    if (byGrid) parts = std::move(*byGrid);
  }
  for (const std::vector<std::size_t>& part : parts) {
    if (Count() == kMostPrints) break;
    NoteAsPrint(prints_, FitTo(part, places), part);
    prints_.back().told = told;
    // Two prints on one lattice and one grid, side by side with a gap between them, are
    // parted at the gap.
    if (!told || ShowsOnePrint(Count() - 1)) continue;
    const std::array<std::vector<std::size_t>, 2> sides = ApartAcrossAGap(part, pitch);
    if (sides[0].empty()) continue;
    prints_.pop_back();
    for (const std::vector<std::size_t>& side : sides) {
      if (Count() == kMostPrints) break;
      NoteAsPrint(prints_, FitTo(side, places), side);
    }
  }
}

std::optional<std::vector<std::vector<std::size_t>>> PagePrints::PartedByGrid(
    const std::vector<std::size_t>& members, const std::vector<PrintLattice::BlockPlace>& places) const {
  // The grid is spanned by steps from a block to others of its print. Where two prints lie on
  // one lattice, a step to a near block may be a step to the other print's, and where a print's
  // blocks lie far apart two steps may span every second or third tile of its grid only. So
  // every pair of steps to near blocks that spans a grid of tiles no shorter than a block is
  // tried, each parting the blocks by the tile they lie on, and then the grid is coarsened by
  // steps between its parts while it stays one grid: the printer's grid parts them in the
  // fewest, one print on the tiles of each, none reading a block two ways. A grid that parts
  // them otherwise, not only further, leaves the page unable to tell which block is whose.
  const LatticeOffset origin = places[members.front()].at;
  struct Parting {
    BlockGrid grid;
    std::vector<std::vector<std::size_t>> parts;  // sorted, for comparing partings
  };
  // The parting by the tiles of `grid`, or nothing where a part reads a block two ways.
  const auto partedBy = [&](const BlockGrid& grid) -> std::optional<Parting> {
    std::map<std::pair<int, int>, std::vector<std::size_t>> tiles;
    for (const std::size_t i : members) {
      const LatticeOffset tile = grid.TileOf(places[i].at);
      tiles[{tile.u, tile.w}].push_back(i);
    }
    Parting parting{grid, {}};
    for (auto& [tile, part] : tiles) {
      if (!ReadsOneWay(part)) return std::nullopt;
      parting.parts.push_back(std::move(part));
    }
    std::sort(parting.parts.begin(), parting.parts.end());
    return parting;
  };
  // Keeps the partings with the fewest parts.
  struct Fewest {
    std::vector<Parting> partings;
    void Offer(std::optional<Parting> p) {
      if (!p) return;
      if (partings.empty() || p->parts.size() < partings.front().parts.size()) {
        partings.clear();
        partings.push_back(std::move(*p));
      } else if (p->parts.size() == partings.front().parts.size() &&
                 std::none_of(partings.begin(), partings.end(),
                              [&](const Parting& q) { return q.parts == p->parts; })) {
        partings.push_back(std::move(*p));
      }
    }
  };
  const auto spanned = [&](std::initializer_list<LatticeOffset> steps, const BlockGrid* from) {
    BlockGrid grid;
    if (from != nullptr) {
      grid = *from;
    } else {
      grid.Add(origin);
    }
    for (const LatticeOffset step : steps) grid.Add(LatticeOffset{origin.u + step.u, origin.w + step.w});
    return grid;
  };
  const auto stepBetween = [&](std::size_t from, std::size_t to) {
    return LatticeOffset{places[to].at.u - places[from].at.u, places[to].at.w - places[from].at.w};
  };

  std::vector<std::size_t> bySeed = members;
  std::stable_sort(bySeed.begin(), bySeed.end(), [&](std::size_t a, std::size_t b) {
    return places[a].Off() < places[b].Off();
  });
  Fewest fewest;
  int tries = 0;
  for (const std::size_t seed : bySeed) {
    if (++tries > kGridTries) break;
    std::vector<std::size_t> order = members;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return Apart2(a, seed) < Apart2(b, seed); });
    std::vector<std::size_t> near;
    for (const std::size_t i : order) {
      if (near.size() == kGridNeighbours) break;
      if (places[i].at != places[seed].at) near.push_back(i);
    }
    for (std::size_t a = 0; a < near.size(); ++a) {
      for (std::size_t b = a + 1; b < near.size(); ++b) {
        const BlockGrid grid = spanned({stepBetween(seed, near[a]), stepBetween(seed, near[b])}, nullptr);
        if (grid.OneGrid() && grid.Spans()) fewest.Offer(partedBy(grid));
      }
    }
  }
  if (fewest.partings.empty()) return std::nullopt;
  // Coarsened part by part while a coarser grid parts them in fewer: steps between parts of
  // one print take the grid towards the printer's, whichever comes first.
  Parting parting = fewest.partings.front();
  for (;;) {
    Fewest coarser;
    for (std::size_t a = 0; a < parting.parts.size(); ++a) {
      for (std::size_t b = a + 1; b < parting.parts.size(); ++b) {
        const LatticeOffset step = stepBetween(parting.parts[a].front(), parting.parts[b].front());
        const BlockGrid grid = spanned({step}, &parting.grid);
        if (grid.OneGrid()) coarser.Offer(partedBy(grid));
      }
    }
    if (coarser.partings.empty()) break;
    parting = std::move(coarser.partings.front());
  }
  // Every other grid that parted the blocks as few ways parts each print of this parting
  // further, or the page holds two ways of parting them, and cannot tell which is the prints'.
  std::vector<std::size_t> printOf(readings_.size());
  for (std::size_t p = 0; p < parting.parts.size(); ++p) {
    for (const std::size_t i : parting.parts[p]) printOf[i] = p;
  }
  for (const Parting& other : fewest.partings) {
    for (const std::vector<std::size_t>& part : other.parts) {
      if (std::any_of(part.begin(), part.end(), [&](std::size_t i) { return printOf[i] != printOf[part.front()]; }))
        return std::nullopt;
    }
  }
  std::vector<std::vector<std::size_t>> parts = std::move(parting.parts);
  // The print with the most blocks first.
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return parts;
}

bool PagePrints::ReadsOneWay(const std::vector<std::size_t>& part) const {
  // A whole reading of a block, its check byte holding, by block number: one value each.
  std::array<std::optional<BlockReading>, kBlockNumbers> seen{};
  for (const std::size_t i : part) {
    const NotedReading& noted = readings_[i];
    const BlockReading& reading = noted.reading;
    if (reading.blockNumber != noted.b || !IsValidBlock(reading, noted.b)) continue;
    std::optional<BlockReading>& first = seen[static_cast<std::size_t>(noted.b)];
    if (!first) {
      first = reading;
    } else if (first->data != reading.data || first->checkByte != reading.checkByte) {
      return false;
    }
  }
  return true;
}

bool PagePrints::OnOneGrid(const std::vector<std::size_t>& part, const std::vector<PrintLattice::BlockPlace>& places) {
  BlockGrid grid;
  for (const std::size_t i : part) grid.Add(places[i].at);
  return grid.OneGrid();
}

std::vector<std::size_t> PagePrints::PlacedOn(const PrintLattice& lattice, const std::vector<bool>& taken,
                                              std::vector<PrintLattice::BlockPlace>& places) const {
  std::vector<std::size_t> on;
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    if (taken[i]) continue;
    const std::optional<PrintLattice::BlockPlace> place = lattice.Measure(readings_[i].rowA, readings_[i].rowB);
    if (!place || !place->OnLattice()) continue;
    on.push_back(i);
    places[i] = *place;
  }
  return on;
}

double PagePrints::Apart2(std::size_t i, std::size_t j) const {
  const PointF a = readings_[i].rowA.back();
  const PointF b = readings_[j].rowA.back();
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

void PagePrints::NoteAsPrint(std::vector<Print>& list, const PrintLattice& lattice,
                             const std::vector<std::size_t>& members) const {
  Print& print = list.emplace_back(lattice);
  for (const std::size_t i : members) NoteOn(print, readings_[i]);
}

PrintLattice PagePrints::FitTo(const std::vector<std::size_t>& part,
                               const std::vector<PrintLattice::BlockPlace>& places) const {
  const NotedReading& first = readings_[part.front()];
  PrintLattice lattice(first.rowA, first.rowB);
  const LatticeOffset origin = places[part.front()].at;
  for (std::size_t k = 1; k < part.size(); ++k) {
    const LatticeOffset at = places[part[k]].at;
    lattice.Add(readings_[part[k]].rowA, readings_[part[k]].rowB, {at.u - origin.u, at.w - origin.w});
  }
  return lattice;
}

std::array<std::vector<std::size_t>, 2> PagePrints::ApartAcrossAGap(const std::vector<std::size_t>& members,
                                                                    double pitch) const {
  std::array<std::vector<std::size_t>, 2> best;
  double widest = 0;
  for (const bool alongX : {true, false}) {
    const auto along = [&](std::size_t i) { return alongX ? readings_[i].rowA.back().x : readings_[i].rowA.back().y; };
    std::vector<std::size_t> sorted = members;
    std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return along(a) < along(b); });
    // The steps from one column (or row) of blocks to the next; blocks of one column lie
    // within a few pitches of each other.
    std::vector<std::pair<double, std::size_t>> steps;  // length, index of the first block after it
    for (std::size_t k = 1; k < sorted.size(); ++k) {
      const double step = along(sorted[k]) - along(sorted[k - 1]);
      if (step > kSameColumnPitches * pitch) steps.emplace_back(step, k);
    }
    if (steps.size() < 2) continue;
    std::vector<double> lengths;
    for (const auto& [length, k] : steps) lengths.push_back(length);
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
    const double usual = lengths[lengths.size() / 2];
    const auto gap = *std::max_element(steps.begin(), steps.end());
    const std::size_t at = gap.second;
    if (gap.first < kGapOfTwoPrints * usual || gap.first <= widest) continue;
    if (at < kLeastSideReadings || sorted.size() - at < kLeastSideReadings) continue;
    widest = gap.first;
    best = {std::vector<std::size_t>(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at)),
            std::vector<std::size_t>(sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end())};
  }
  return best;
}

bool PagePrints::ShowsOnePrint(int print) const {
  const Print& p = prints_[static_cast<std::size_t>(print)];
  return p.told && FewDisputes(p);
}

bool PagePrints::FewDisputes(const Print& print) {
  const auto& evidence = print.evidence;
  return std::count_if(evidence.begin(), evidence.end(), [](const BlockEvidence& e) { return e.Disputed(); }) <
         kDisputesOfTwoPrints;
}

bool PagePrints::ShowsOnlyOnePrint() const {
  if (Count() != 1) return false;
  const auto& evidence = prints_.front().evidence;
  return std::none_of(evidence.begin(), evidence.end(), [](const BlockEvidence& e) { return e.Contested(); });
}

}  // namespace orla
