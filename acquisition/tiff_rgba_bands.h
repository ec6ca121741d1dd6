#pragma once
// libtiff's RGBA reading of one TIFF page a band of lines at a time, so that the reader can
// tell how far it has come while libtiff decodes. Every band holds the lines as the file
// stores them, what one read of the whole page would give for them before it is turned to
// the page's orientation. Compiled by g++ only (libtiff headers).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <tiffio.h>

#include "tiff_file.h"

namespace orla {

class TiffRgbaBands {
 public:
  // Starts on the current directory of `tiff`; ok() tells whether libtiff can read it. A page
  // whose samples lie in planes of their own may open the file again, once per further plane,
  // reporting to `diagnostics`.
  explicit TiffRgbaBands(TIFF* tiff, TiffDiagnostics* diagnostics = nullptr);
  ~TiffRgbaBands();
  TiffRgbaBands(const TiffRgbaBands&) = delete;
  TiffRgbaBands& operator=(const TiffRgbaBands&) = delete;

  bool ok() const { return started_; }
  // Why libtiff cannot read the page, when ok() is false.
  const std::string& refusal() const { return refusal_; }
  // Lines a band holds (the last one may hold fewer).
  std::uint32_t rows() const { return rows_; }
  // The Orientation tag (1 to 8, 1 when absent or out of range): how the stored lines lie on
  // the page as a viewer shows it.
  std::uint16_t orientation() const { return orientation_; }

  enum class Band {
    Read,        // the band is in the raster, lines libtiff could not decode left transparent
    Unreadable,  // libtiff could read none of it
    Stopped,     // `between` asked to stop
  };
  // The `count` lines from line `first` of the file into `raster` (width x count pixels, bytes
  // R, G, B, A), as stored: the raster's first row is line `first`, each row's first pixel the
  // line's first. Bands are read in order from line 0. `between`, when set, is asked between
  // the parts of a band that take long on their own (the tiles of a row of tiles) whether to
  // go on.
  Band Read(std::uint32_t first, std::uint32_t count, std::uint32_t* raster,
            const std::function<bool()>& between = {});
  // Some line could not be decoded and was left transparent.
  bool linesLost() const { return linesLost_; }

 private:
  enum class Mode { Strips, Scanlines, PlaneScanlines, Tiles };
  bool ReadScanlines(std::uint32_t first, std::uint32_t count, std::uint32_t* raster);
  Band ReadTiles(std::uint32_t first, std::uint32_t count, std::uint32_t* raster,
                 const std::function<bool()>& between);

  TIFF* tiff_;
  TIFFRGBAImage image_{};
  bool started_ = false;
  std::string refusal_;
  std::uint32_t rows_ = 1;
  std::uint16_t orientation_ = ORIENTATION_TOPLEFT;
  Mode mode_ = Mode::Strips;
  // Strips taller than a band are read line by line, where the layout allows it, and converted
  // by libtiff's own routine for the page's pixels; `lines_` holds a band of decoded lines, one
  // block of them per plane when each sample has a plane of its own.
  std::vector<std::uint8_t> lines_;
  std::int64_t lineBytes_ = 0;
  int planes_ = 1;
  bool planeAlpha_ = false;
  std::vector<TiffFile> planeFiles_;  // the files of the planes after the first
  // Tiled pages: the width of a tile, and one tile's lines of a band.
  std::uint32_t tileWidth_ = 0;
  std::vector<std::uint32_t> tile_;
  bool linesLost_ = false;
};

}  // namespace orla
