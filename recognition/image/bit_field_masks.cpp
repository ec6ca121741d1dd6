/*
 * Rewrites bit-field pixels in place into the two 16-bit layouts and the one 32-bit layout the
 * grey conversion reads, scaling each channel from its mask's width to the target width. Pixels
 * whose masks already match a target layout are left as they are; only biCompression is set so the
 * converter picks the matching layout.
 */
#include "bit_field_masks.h"

#include <bit>

#include "halvo_pic.h"

namespace orla {
namespace {

constexpr ChannelMasks kMasks565{0xF800, 0x07E0, 0x001F};
constexpr ChannelMasks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr ChannelMasks kMasksBgr{0x00FF0000, 0x0000FF00, 0x000000FF};

// The channel of `pixel` that `mask` selects, scaled from the mask's width to `bits` bits and
// rounded, so that a full channel stays full.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask, int bits) {
  // Without this, countr_zero would give 32 for an empty mask, and the division below would be by
  // a zero field.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t field = mask >> shift;
  const std::uint64_t value = (pixel & mask) >> shift;
  const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
  // Rounds to the nearest value. For a 5-bit field scaled to 6 bits, value 31 gives (31 * 63 + 15)
  // / 31 = 63, and value 16 gives 1023 / 31 = 33.
  return static_cast<std::uint32_t>((value * top + field / 2) / field);
}

}  // namespace

bool HasChannelMasks(const BmpInfoHeader& header) {
  return header.biCompression == kBmpBitFields && (header.biBitCount == 16 || header.biBitCount == 32);
}

bool MasksFollowHeader(const BmpInfoHeader& header) {
  return HasChannelMasks(header) && header.biSize < sizeof(BmpInfoHeader) + kChannelMaskBytes;
}

bool ReadByChannelMasks(CHalvoPic& pic, const ChannelMasks& masks, ReadProgress* progress) {
  const auto each = [&pic, progress](std::size_t bytesPerPixel, auto repack) {
    const auto rows = static_cast<std::int64_t>(pic.rows.size());
    for (std::int64_t y = 0; y < rows; ++y) {
      std::uint8_t* row = pic.rows[static_cast<std::size_t>(y)].get();
      for (std::int32_t x = 0; x < pic.width; ++x) repack(row + static_cast<std::size_t>(x) * bytesPerPixel);
      if (!ReadOn(progress, y + 1, rows)) return false;
    }
    return true;
  };
  if (pic.bitsPerPixel == 16) {
    // A biCompression of 0 makes the converter read 5-5-5. 5-6-5 masks and repacked words keep the
    // nonzero bit-field value, so they are read as 5-6-5.
    if (masks == kMasks555) {
      pic.infoHeader.biCompression = kBmpRgb;
    } else if (!(masks == kMasks565)) {
      return each(2, [&masks](std::uint8_t* p) {
        const std::uint32_t v = p[0] | (p[1] << 8);
        const std::uint32_t word =
            (Channel(v, masks.red, 5) << 11) | (Channel(v, masks.green, 6) << 5) | Channel(v, masks.blue, 5);
        p[0] = static_cast<std::uint8_t>(word & 0xFF);
        p[1] = static_cast<std::uint8_t>(word >> 8);
      });
    }
    return true;
  }
  if (!(masks == kMasksBgr) && !each(4, [&masks](std::uint8_t* p) {
      // The top byte is widened before the shift so that a byte of 128 or more cannot shift into
      // the sign bit of a promoted int.
      const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
      p[0] = static_cast<std::uint8_t>(Channel(v, masks.blue, 8));
      p[1] = static_cast<std::uint8_t>(Channel(v, masks.green, 8));
      p[2] = static_cast<std::uint8_t>(Channel(v, masks.red, 8));
      p[3] = 0;
    })) {
    return false;
  }
  pic.infoHeader.biCompression = kBmpRgb;
  return true;
}

}  // namespace orla
