/*
 * Plans and writes the parts of a packed bitmap: PlanPackedDib sizes the block from the row stride
 * and the page bound, then WriteDibHeader and WriteGreyPalette fill its first 40 and next 1024
 * bytes, so a grey bitmap's rows start at byte 1064.
 */
#include "packed_dib_layout.h"

#include <cstring>

#include "bitmap_headers.h"

namespace orla {

bool PlanPackedDib(std::int64_t width, std::int64_t height, int bitCount, std::int64_t paletteBytes,
                   PackedDibLayout& layout) {
  if (width > INT32_MAX || height > INT32_MAX) return false;
  // The raster image's own bound: a page planned here is never one it then refuses to load.
  const std::int64_t pixelBytes = PageBytes(bitCount, width, height);
  // A negative count from PageBytes marks a page over the bound; the layout is then left as it
  // was.
  if (pixelBytes < 0) return false;
  layout.stride = DibStride(bitCount, width);
  layout.pixelBytes = pixelBytes;
  layout.blockSize = layout.pixelBytes + 40 + paletteBytes;
  return true;
}

void WriteDibHeader(std::uint8_t* block, const DibHeaderFields& fields) {
  BmpInfoHeader header{};
  header.biSize = 40;
  header.biWidth = fields.width;
  header.biHeight = fields.height;
  header.biPlanes = 1;
  header.biBitCount = fields.bitCount;
  header.biCompression = kBmpRgb;
  header.biSizeImage = fields.sizeImage;
  header.biXPelsPerMeter = fields.xPelsPerMeter;
  header.biYPelsPerMeter = fields.yPelsPerMeter;
  std::memcpy(block, &header, sizeof header);
}

void WriteGreyPalette(std::uint8_t* block) {
  std::uint8_t* entry = block + 40;
  // Each entry is blue, green, red and a zero byte, so entry i is grey level i; 256 entries of 4
  // bytes are the 1024 palette bytes callers plan.
  for (int i = 0; i < 256; ++i, entry += 4) {
    entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(i);
    entry[3] = 0;
  }
}

}  // namespace orla
