#include "tiff_rgba_bands.h"

#include <algorithm>
#include <new>

namespace orla {
namespace {

// Lines a band holds at least: a few milliseconds of decoding at 600 dots per inch.
constexpr std::uint32_t kBandRows = 64;

// The pixels libtiff's put routines take line by line: no subsampled colour left (a JPEG
// page's YCbCr comes as RGB once the RGBA reading has started), of a kind they convert.
bool PutByLine(const TIFFRGBAImage& image) {
  switch (image.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_PALETTE:
    case PHOTOMETRIC_SEPARATED:
      return true;
    default:
      return false;
  }
}

// Codecs that decode a strip line after line, so that a line is had without the lines after it.
bool DecodesByLine(TIFF* tiff) {
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_LZW:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_JPEG:
    case COMPRESSION_LZMA:
    case COMPRESSION_ZSTD:
      return true;
    default:
      return false;
  }
}

}  // namespace

TiffRgbaBands::TiffRgbaBands(TIFF* tiff, TiffDiagnostics* diagnostics) : tiff_(tiff) {
  char message[1024] = "";
  started_ = TIFFRGBAImageOK(tiff, message) != 0 && TIFFRGBAImageBegin(&image_, tiff, 0, message) != 0;
  if (!started_) {
    refusal_ = message;
    return;
  }
  if (image_.orientation >= ORIENTATION_TOPLEFT && image_.orientation <= ORIENTATION_LEFTBOT) {
    orientation_ = image_.orientation;
  }
  // Asking for the file's own orientation makes libtiff give the lines as stored, unturned;
  // the reader turns the page itself, also the quarter turns libtiff does not make.
  image_.req_orientation = image_.orientation;
  const std::uint32_t height = std::max<std::uint32_t>(image_.height, 1);
  std::uint32_t unit = 0;
  if (TIFFIsTiled(tiff)) {
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth_);
  } else {
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
  }
  unit = std::clamp<std::uint32_t>(unit, 1, height);
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);

  if (TIFFIsTiled(tiff)) {
    // A row of tiles is read a tile at a time, so that a page of large tiles is told of
    // between them.
    if (tileWidth_ > 0 && tileWidth_ < image_.width) mode_ = Mode::Tiles;
  } else if (unit > kBandRows && PutByLine(image_) && DecodesByLine(tiff)) {
    lineBytes_ = TIFFScanlineSize64(tiff);
    if (planar == PLANARCONFIG_CONTIG && image_.put.contig != nullptr) {
      mode_ = Mode::Scanlines;
    } else if (planar == PLANARCONFIG_SEPARATE && image_.put.separate != nullptr &&
               image_.photometric != PHOTOMETRIC_SEPARATED && image_.photometric != PHOTOMETRIC_PALETTE) {
      // As libtiff's own strip reading lays the planes out: one for grey, three for colour,
      // and the alpha plane after them. Each plane is read through a file of its own, so that
      // no plane's decoding starts over when another's lines are read.
      const int colours = image_.photometric == PHOTOMETRIC_RGB ? 3 : 1;
      planes_ = colours + (image_.alpha != 0 ? 1 : 0);
      planeAlpha_ = image_.alpha != 0;
      mode_ = Mode::PlaneScanlines;
      const char* name = TIFFFileName(tiff);
      const toff_t directory = TIFFCurrentDirOffset(tiff);
      for (int p = 1; p < planes_ && mode_ == Mode::PlaneScanlines; ++p) {
        TiffFile plane = OpenTiff(name, diagnostics);
        if (!plane || TIFFSetSubDirectory(plane.get(), directory) != 1) {
          mode_ = Mode::Strips;
          planeFiles_.clear();
          break;
        }
        planeFiles_.push_back(std::move(plane));
      }
    }
    if (mode_ != Mode::Strips) {
      try {
        if (lineBytes_ <= 0) throw std::bad_alloc();
        lines_.resize(static_cast<std::size_t>(lineBytes_) * kBandRows * static_cast<std::size_t>(planes_));
      } catch (const std::bad_alloc&) {
        mode_ = Mode::Strips;
        planeFiles_.clear();
      }
    }
  }
  // Otherwise whole strips or rows of tiles: each is decoded once, as a read of the whole page
  // does.
  const bool byLine = mode_ == Mode::Scanlines || mode_ == Mode::PlaneScanlines;
  rows_ = byLine ? kBandRows : unit >= kBandRows ? unit : (kBandRows + unit - 1) / unit * unit;
  rows_ = std::min(rows_, height);
}

TiffRgbaBands::~TiffRgbaBands() {
  if (started_) TIFFRGBAImageEnd(&image_);
}

TiffRgbaBands::Band TiffRgbaBands::Read(std::uint32_t first, std::uint32_t count, std::uint32_t* raster,
                                        const std::function<bool()>& between) {
  switch (mode_) {
    case Mode::Scanlines:
    case Mode::PlaneScanlines:
      return ReadScanlines(first, count, raster) ? Band::Read : Band::Unreadable;
    case Mode::Tiles:
      return ReadTiles(first, count, raster, between);
    case Mode::Strips:
      break;
  }
  image_.row_offset = static_cast<int>(first);
  image_.col_offset = 0;
  return TIFFRGBAImageGet(&image_, raster, image_.width, count) != 0 ? Band::Read : Band::Unreadable;
}

TiffRgbaBands::Band TiffRgbaBands::ReadTiles(std::uint32_t first, std::uint32_t count, std::uint32_t* raster,
                                             const std::function<bool()>& between) {
  const std::uint32_t width = image_.width;
  try {
    tile_.resize(std::size_t{tileWidth_} * count);
  } catch (const std::bad_alloc&) {
    return Band::Unreadable;
  }
  bool anyRead = false;
  for (std::uint32_t column = 0; column < width; column += tileWidth_) {
    const std::uint32_t columns = std::min(tileWidth_, width - column);
    image_.row_offset = static_cast<int>(first);
    image_.col_offset = static_cast<int>(column);
    if (TIFFRGBAImageGet(&image_, tile_.data(), columns, count) != 0) {
      anyRead = true;
    } else {
      // A tile libtiff gives up on is left as no paint, white paper once laid over it.
      std::fill(tile_.begin(), tile_.end(), 0u);
      linesLost_ = true;
    }
    for (std::uint32_t r = 0; r < count; ++r) {
      std::copy_n(tile_.data() + std::size_t{r} * columns, columns, raster + std::size_t{r} * width + column);
    }
    if (between && !between()) return Band::Stopped;
  }
  return anyRead || first > 0 ? Band::Read : Band::Unreadable;
}

bool TiffRgbaBands::ReadScanlines(std::uint32_t first, std::uint32_t count, std::uint32_t* raster) {
  const std::uint32_t width = image_.width;
  const auto planeBytes = static_cast<std::size_t>(lineBytes_) * kBandRows;
  std::vector<std::uint32_t> lost;
  for (std::uint32_t i = 0; i < count; ++i) {
    bool read = true;
    for (int p = 0; p < planes_; ++p) {
      TIFF* file = p == 0 ? tiff_ : planeFiles_[static_cast<std::size_t>(p - 1)].get();
      std::uint8_t* line = lines_.data() + p * planeBytes + i * static_cast<std::size_t>(lineBytes_);
      const auto sample = static_cast<std::uint16_t>(mode_ == Mode::PlaneScanlines ? p : 0);
      if (TIFFReadScanline(file, line, first + i, sample) != 1) read = false;
    }
    if (!read) {
      if (first == 0 && i == 0) return false;
      lost.push_back(i);
    }
  }
  if (mode_ == Mode::Scanlines) {
    image_.put.contig(&image_, raster, 0, 0, width, count, 0, 0, lines_.data());
  } else {
    std::uint8_t* plane0 = lines_.data();
    std::uint8_t* alpha = planeAlpha_ ? lines_.data() + (planes_ - 1) * planeBytes : nullptr;
    std::uint8_t* plane1 = planes_ - (planeAlpha_ ? 1 : 0) > 1 ? plane0 + planeBytes : plane0;
    std::uint8_t* plane2 = planes_ - (planeAlpha_ ? 1 : 0) > 1 ? plane0 + 2 * planeBytes : plane0;
    image_.put.separate(&image_, raster, 0, 0, width, count, 0, 0, plane0, plane1, plane2, alpha);
  }
  // Lines libtiff could not decode are left as no paint at all: white paper once laid over it.
  for (const std::uint32_t i : lost) std::fill(raster + std::size_t{i} * width, raster + std::size_t{i + 1} * width, 0u);
  if (!lost.empty()) linesLost_ = true;
  return true;
}

}  // namespace orla
