#pragma once
// Opening a TIFF file for the page readers: libtiff's warnings and errors are kept, never
// printed, and counted for the reader that wants to know whether the data it read was sound;
// libtiff's own buffers stay within what a page may take. Compiled by g++ only (libtiff).

#include <memory>

#include <tiffio.h>

namespace orla {

// libtiff's reports on one open file.
struct TiffDiagnostics {
  int reported = 0;  // warnings and errors so far
};

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

// Opens `fileName` for reading, on its first directory; null when it cannot. Reports go to
// `diagnostics` when given, which must outlive the file.
TiffFile OpenTiff(const char* fileName, TiffDiagnostics* diagnostics = nullptr);

}  // namespace orla
