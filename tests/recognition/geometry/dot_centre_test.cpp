// Where a dot's centre lies to a fraction of a pixel: dots drawn at known centres between the
// pixels, as a scanner samples them (each pixel as dark as the share of it the dot covers),
// blurred and noisy as scans are.

#include "dot_centre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "seeded_random.h"

namespace {

// A grey page of paper 230 with dots of grey 30, each pixel as dark as the share of it a dot of
// radius `r` covers (sampled on a 16 x 16 grid inside it).
class DotPage {
 public:
  DotPage(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), 230) {}

  void Dot(double cx, double cy, double r) {
    const int top = std::max(0, static_cast<int>(cy - r) - 1);
    const int bottom = std::min(height_ - 1, static_cast<int>(cy + r) + 1);
    const int left = std::max(0, static_cast<int>(cx - r) - 1);
    const int right = std::min(width_ - 1, static_cast<int>(cx + r) + 1);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        int inside = 0;
        for (int sy = 0; sy < 16; ++sy)
          for (int sx = 0; sx < 16; ++sx) {
            const double px = x - 0.5 + (sx + 0.5) / 16;
            const double py = y - 0.5 + (sy + 0.5) / 16;
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) ++inside;
          }
        std::uint8_t& p = At(x, y);
        p = static_cast<std::uint8_t>(std::min<int>(p, 230 - 200 * inside / 256));
      }
    }
  }
  // A 3 x 3 (1 2 1) blur, as a scanner's optics give.
  void Blur() {
    std::vector<std::uint8_t> out = pixels_;
    for (int y = 1; y + 1 < height_; ++y)
      for (int x = 1; x + 1 < width_; ++x) {
        int sum = 0;
        for (int j = -1; j <= 1; ++j)
          for (int i = -1; i <= 1; ++i) sum += (2 - std::abs(i)) * (2 - std::abs(j)) * At(x + i, y + j);
        out[static_cast<std::size_t>(y * width_ + x)] = static_cast<std::uint8_t>((sum + 8) / 16);
      }
    pixels_ = out;
  }
  void Noise(int sigma, orla::pattern::SeededRandom& random) {
    for (std::uint8_t& p : pixels_) {
      // The sum of twelve uniform draws, less six, is close to a unit normal.
      double n = -6;
      for (int k = 0; k < 12; ++k) n += random.Unit();
      p = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(p + sigma * n)), 0, 255));
    }
  }

  orla::GreyView View() {
    rows_.clear();
    for (int y = 0; y < height_; ++y) rows_.emplace_back(pixels_.data() + static_cast<std::size_t>(y * width_));
    return orla::GreyView{rows_, width_, height_};
  }

 private:
  std::uint8_t& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::vector<orla::PixelRow> rows_;
};

// The cut of a pass that found these dots: darker than it, each dot's darkest pixel.
constexpr int kCut = 170;

TEST(DotCentre, FindsTheCentreOfAScannedDotToAFractionOfAPixel) {
  // Dots of a 300 and a 600 dpi print (radius 1 and 2 pixels, a pitch of 4.24 and 8.49), with
  // their neighbours on the lattice, at centres all over a pixel.
  struct Case {
    double radius;
    double pitch;
    bool blur;
    int noise;
    double within;  // pixels, the root mean square of the errors over the dots
  };
  const Case cases[] = {{1.0, 4.24, false, 0, 0.06}, {1.0, 4.24, true, 0, 0.04}, {1.0, 4.24, true, 4, 0.06},
                        {1.0, 4.24, true, 8, 0.1},  {2.0, 8.49, false, 0, 0.03}, {2.0, 8.49, true, 8, 0.05}};
  orla::pattern::SeededRandom random(7);
  for (const Case& c : cases) {
    double squares = 0;
    constexpr int kDots = 100;
    for (int k = 0; k < kDots; ++k) {
      const double cx = 20 + random.Unit();
      const double cy = 20 + random.Unit();
      DotPage page(40, 40);
      page.Dot(cx, cy, c.radius);
      // The neighbours on a diagonal lattice.
      for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
        page.Dot(cx + dx * c.pitch / std::sqrt(2.0), cy + dy * c.pitch / std::sqrt(2.0), c.radius);
      }
      if (c.blur) page.Blur();
      if (c.noise > 0) page.Noise(c.noise, random);
      // The dot map keeps a pixel of the dot, up to one off its centre.
      const orla::Point at{static_cast<int>(cx + random.Unit() - 0.5), static_cast<int>(cy + random.Unit() - 0.5)};
      const orla::PointF centre = orla::DotCentre(page.View(), at, 0.5 * c.pitch, kCut);
      squares += (centre.x - cx) * (centre.x - cx) + (centre.y - cy) * (centre.y - cy);
    }
    const double rms = std::sqrt(squares / (2 * kDots));
    EXPECT_LT(rms, c.within) << "radius " << c.radius << (c.blur ? ", blurred" : "") << ", noise " << c.noise;
  }
}

TEST(DotCentre, KeepsThePixelWhereNoDotIsAndStaysOnThePage) {
  DotPage blank(20, 20);
  EXPECT_EQ(orla::DotCentre(blank.View(), {10, 10}, 2.1, kCut), (orla::PointF{10, 10}));

  // Dots cut by the page's edges and corners: the centre of what the page holds of them.
  DotPage edges(20, 20);
  edges.Dot(0.0, 10.0, 1.5);
  edges.Dot(19.0, 19.0, 1.5);
  const orla::PointF left = orla::DotCentre(edges.View(), {0, 10}, 2.1, kCut);
  EXPECT_NEAR(left.y, 10.0, 0.05);
  EXPECT_GE(left.x, 0.0);
  EXPECT_LT(left.x, 1.0);
  const orla::PointF corner = orla::DotCentre(edges.View(), {19, 19}, 2.1, kCut);
  EXPECT_GT(corner.x, 18.0);
  EXPECT_LE(corner.x, 19.0);
  EXPECT_GT(corner.y, 18.0);
  EXPECT_LE(corner.y, 19.0);
}

}  // namespace
