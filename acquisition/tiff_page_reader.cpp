#include "tiff_page_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <tiffio.h>

#include "packed_dib_layout.h"
#include "tiff_file.h"
#include "tiff_rgba_bands.h"

namespace {

using orla::OpenTiff;
using orla::TiffDiagnostics;
using orla::TiffFile;

// A side as the page list holds it; 0 for one too large for it.
std::int32_t Side(std::uint32_t value) { return value > INT32_MAX ? 0 : static_cast<std::int32_t>(value); }

// Rounded resolution tag value. Values no page has (negative, not a number, or so large that
// the pixels per metre would not fit) count as absent.
std::int32_t RoundedResolution(float value) {
  if (!(value >= 0.0f && value < 2.0e7f)) return 0;
  return static_cast<std::int32_t>(value + 0.5);
}

// Orientations 5 to 8 store the page's columns as the file's lines: the page is a quarter
// turn (or a turn and a mirror) of what is stored, its width the file's length.
bool Turned(std::uint16_t orientation) { return orientation >= ORIENTATION_LEFTTOP; }

// Lays a band of stored lines (bytes B, G, R, A per pixel, the band's first line first) onto
// the bottom-up bitmap `pixels`, where each lands on the page as a viewer shows it: rows from
// the top or the bottom, columns from the left or the right, or (orientations 5 to 8) each
// line a column of the page.
void PlaceBand(std::uint8_t* pixels, std::int64_t stride, std::int64_t pageHeight, const std::uint8_t* band,
               std::uint32_t first, std::uint32_t count, std::uint32_t width, std::uint32_t length,
               std::uint16_t orientation) {
  const bool fromBottom = orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT;
  const bool fromRight = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_BOTRIGHT;
  // Quarter turns: a line runs down the page, or up it; the first line is the left column or
  // the right one.
  const bool runsUp = orientation == ORIENTATION_RIGHTBOT || orientation == ORIENTATION_LEFTBOT;
  const bool firstOnRight = orientation == ORIENTATION_RIGHTTOP || orientation == ORIENTATION_RIGHTBOT;
  if (!Turned(orientation)) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t line = first + i;
      const std::int64_t y = fromBottom ? std::int64_t{length} - 1 - line : line;
      std::uint8_t* row = pixels + (pageHeight - 1 - y) * stride;
      const std::uint8_t* source = band + std::size_t{i} * width * 4;
      for (std::uint32_t c = 0; c < width; ++c, source += 4) {
        const std::uint32_t x = fromRight ? width - 1 - c : c;
        std::memcpy(row + 3 * std::size_t{x}, source, 3);
      }
    }
    return;
  }
  for (std::uint32_t c = 0; c < width; ++c) {
    const std::int64_t y = runsUp ? std::int64_t{width} - 1 - c : c;
    std::uint8_t* row = pixels + (pageHeight - 1 - y) * stride;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t line = first + i;
      const std::uint32_t x = firstOnRight ? length - 1 - line : line;
      std::memcpy(row + 3 * std::size_t{x}, band + (std::size_t{i} * width + c) * 4, 3);
    }
  }
}

// Reads the current directory of `tiff` into a new bitmap; see LoadTiffPageAsDib.
PackedDib ReadPage(TIFF* tiff, TiffDiagnostics& diagnostics, orla::ReadProgress* progress, bool* damaged) {
  std::uint32_t width = 0, length = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
  // A missing YResolution repeats the X value: both are read into the same float.
  float resolution = 0.0f;
  TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &resolution);
  std::int32_t x = RoundedResolution(resolution);
  TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &resolution);
  std::int32_t y = RoundedResolution(resolution);
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_INCH) {
    x = static_cast<std::int32_t>(x / 2.54);
    y = static_cast<std::int32_t>(y / 2.54);
  }
  if (Side(width) == 0 || Side(length) == 0) return nullptr;
  // libtiff's pixels take 4 bytes: a page is held to the size whose 32-bit raster would fit
  // in what a page may take, even though only a band of it is ever held at once.
  const std::int64_t pixelCount = std::int64_t{width} * length;
  if (pixelCount > orla::kMaxPageBytes / 4) return nullptr;

  orla::TiffRgbaBands bands(tiff, &diagnostics);
  if (!bands.ok()) {
    TIFFErrorExtR(tiff, TIFFFileName(tiff), "%s", bands.refusal().c_str());
    return nullptr;
  }
  const std::uint16_t orientation = bands.orientation();
  const std::uint32_t pageWidth = Turned(orientation) ? length : width;
  const std::uint32_t pageHeight = Turned(orientation) ? width : length;
  orla::PackedDibLayout layout;
  if (!orla::PlanPackedDib(pageWidth, pageHeight, 24, 0, layout)) return nullptr;

  std::vector<std::uint32_t> raster;
  try {
    raster.resize(static_cast<std::size_t>(width) * bands.rows());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  orla::OwnedBlock dib(orla::AllocateBlock(static_cast<std::size_t>(layout.blockSize)));
  if (!dib) return nullptr;
  orla::BlockLock lock(dib.get());
  if (!lock) return nullptr;
  auto* bits = static_cast<std::uint8_t*>(lock.get());
  orla::DibHeaderFields fields;
  fields.width = Side(pageWidth);
  fields.height = Side(pageHeight);
  fields.bitCount = 24;
  fields.sizeImage = static_cast<std::uint32_t>(layout.blockSize);
  // The resolution tags follow the stored lines: a turned page takes them crosswise.
  fields.xPelsPerMeter = (Turned(orientation) ? y : x) * 100;
  fields.yPelsPerMeter = (Turned(orientation) ? x : y) * 100;
  orla::WriteDibHeader(bits, fields);

  // Band by band, so that the caller hears of the page's progress while libtiff decodes it;
  // what libtiff reports from here on is about the page's data.
  const int reportedBefore = diagnostics.reported;
  bool bandsLost = false;
  for (std::uint32_t first = 0; first < length; first += bands.rows()) {
    const std::uint32_t count = std::min(bands.rows(), length - first);
    const auto between = [progress, first, length] { return orla::ReadOn(progress, first, length); };
    switch (bands.Read(first, count, raster.data(), between)) {
      case orla::TiffRgbaBands::Band::Read:
        break;
      case orla::TiffRgbaBands::Band::Stopped:
        return nullptr;
      case orla::TiffRgbaBands::Band::Unreadable:
        // libtiff goes on past a strip it cannot read once it has read one; the lines of a
        // band it gives up on (a file cut short) stay white paper.
        if (first == 0) return nullptr;
        std::fill(raster.begin(), raster.end(), 0u);
        bandsLost = true;
        break;
    }
    PremultiplyAndSwapRB(raster.data(), Side(width), static_cast<std::int32_t>(count));
    PlaceBand(bits + 40, layout.stride, pageHeight, reinterpret_cast<const std::uint8_t*>(raster.data()), first,
              count, width, length, orientation);
    if (!orla::ReadOn(progress, first + count, length)) return nullptr;
  }
  if (damaged != nullptr) *damaged = bandsLost || bands.linesLost() || diagnostics.reported > reportedBefore;
  return dib.release();
}

}  // namespace

void PremultiplyAndSwapRB(std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
  const std::int64_t count = std::int64_t{width} * height;
  for (std::int64_t i = 0; i < count; ++i, bytes += 4) {
    const int paper = 255 - bytes[3];
    // Premultiplied colours never exceed alpha; a broken file may still have them.
    auto over = [paper](std::uint8_t c) { return static_cast<std::uint8_t>(c + paper > 255 ? 255 : c + paper); };
    const std::uint8_t red = over(bytes[0]);
    bytes[0] = over(bytes[2]);
    bytes[1] = over(bytes[1]);
    bytes[2] = red;
  }
}

struct TiffPageFile::Open {
  // Declared first, so that it outlives the file that reports to it.
  TiffDiagnostics diagnostics;
  TiffFile tiff;
  // The directory libtiff is on: the first once the file is open.
  std::int64_t current = 0;
};

TiffPageFile::TiffPageFile(const char* fileName) : open_(std::make_unique<Open>()) {
  open_->tiff = OpenTiff(fileName, &open_->diagnostics);
}

TiffPageFile::~TiffPageFile() = default;

bool TiffPageFile::ok() const { return open_->tiff != nullptr; }

bool TiffPageFile::NextDirectory(bool& read) {
  TIFF* tiff = open_->tiff.get();
  read = false;
  if (TIFFLastDirectory(tiff) != 0) return false;
  const toff_t before = TIFFCurrentDirOffset(tiff);
  read = TIFFReadDirectory(tiff) == 1;
  // A read that leaves libtiff where it was (a chain that loops back, or no directory where
  // the chain points) ends the chain; one that fails further on passes over a directory
  // libtiff cannot read.
  if (!read && TIFFCurrentDirOffset(tiff) == before) return false;
  ++open_->current;
  return true;
}

int TiffPageFile::ListPages(std::vector<TiffPageInfo>& pages, orla::ReadProgress* progress,
                            std::int32_t* directories) {
  if (directories != nullptr) *directories = 0;
  if (!ok()) return 0;
  TIFF* tiff = open_->tiff.get();
  if (open_->current != 0 && TIFFSetDirectory(tiff, 0) != 1) return 0;
  open_->current = 0;
  int listed = 0;
  // One pass down the chain: libtiff is on the first directory, and every read moves on to the
  // next. A directory libtiff cannot read would report the fields of another one, and is not
  // listed.
  bool read = true;
  do {
    const std::int64_t d = open_->current;
    if (d >= INT32_MAX) break;
    if (directories != nullptr) *directories = static_cast<std::int32_t>(d + 1);
    std::uint32_t width = 0, length = 0;
    std::uint16_t bitsPerSample = 0;
    if (read) {
      TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
      TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &length);
      TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    }
    if (Side(width) != 0 && Side(length) != 0) {
      TiffPageInfo page;
      page.width = Side(width);
      page.length = Side(length);
      page.directoryIndex = static_cast<std::int32_t>(d);
      page.bitsPerSample = bitsPerSample;
      page.name = "image" + std::to_string(d);
      pages.push_back(std::move(page));
      ++listed;
    }
    if (!orla::ReadOn(progress, d + 1, 0)) break;
  } while (NextDirectory(read));
  return listed;
}

PackedDib TiffPageFile::LoadPage(std::int32_t directoryIndex, orla::ReadProgress* progress, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  if (!ok() || directoryIndex < 0) return nullptr;
  TIFF* tiff = open_->tiff.get();
  // Forward from where libtiff is, back only by starting over: read in order, the pages of a
  // file cost each the same, however many come before it.
  if (directoryIndex < open_->current) {
    open_->current = directoryIndex;
    if (TIFFSetDirectory(tiff, static_cast<tdir_t>(directoryIndex)) != 1) {
      // libtiff is somewhere it cannot tell: the next page starts over too.
      open_->current = INT32_MAX;
      return nullptr;
    }
  }
  bool read = true;
  while (open_->current < directoryIndex) {
    if (!NextDirectory(read)) return nullptr;
  }
  if (!read) return nullptr;
  return ReadPage(tiff, open_->diagnostics, progress, damaged);
}

int ListTiffPages(std::vector<TiffPageInfo>& pages, const char* fileName, orla::ReadProgress* progress,
                  std::int32_t* directories) {
  return TiffPageFile(fileName).ListPages(pages, progress, directories);
}

PackedDib LoadTiffPageAsDib(const char* fileName, std::int32_t directoryIndex, orla::ReadProgress* progress,
                            bool* damaged) {
  return TiffPageFile(fileName).LoadPage(directoryIndex, progress, damaged);
}
