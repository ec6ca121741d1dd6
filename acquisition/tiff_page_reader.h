#pragma once
// TIFF pages to packed bitmaps. Neutral interface: no library or Windows types, so the winelib
// side can call it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "packed_dib.h"
#include "read_progress.h"

// One listed page of a TIFF file.
struct TiffPageInfo {
  std::int32_t width = 0;           // ImageWidth
  std::int32_t length = 0;          // ImageLength
  std::int32_t directoryIndex = 0;  // 0-based TIFF directory
  std::int32_t bitsPerSample = 0;   // BitsPerSample, 0 when the tag is absent
  std::string name;                 // "image%d" of the directory index
};

// Appends one entry per usable directory of `fileName`, in directory order, and returns how
// many it appended (0 when the file cannot be opened). A directory without a width or length,
// or one that cannot be read, is not listed. The caller empties the list beforehand. The
// directories are read in one pass; `progress` is told after each one, and when it asks to
// stop the list ends there. `directories`, when given, receives the number of directories
// walked, listed or not.
int ListTiffPages(std::vector<TiffPageInfo>& pages, const char* fileName, orla::ReadProgress* progress = nullptr,
                  std::int32_t* directories = nullptr);

// Reads directory `directoryIndex` of `fileName` into a new 24-bit packed bitmap owned by the
// caller, transparent parts laid over white paper, turned as the Orientation tag says (a
// viewer's view: orientations 5 to 8 give a page whose width is the stored length). The file
// is opened anew on every call. 0 when the file or the directory cannot be read or the page
// is too large, and when `progress`, told of the lines read as they come, asks to stop.
// `damaged`, when given, says whether libtiff reported the page's data short or corrupt while
// reading it (lines it could not decode are white).
PackedDib LoadTiffPageAsDib(const char* fileName, std::int32_t directoryIndex,
                            orla::ReadProgress* progress = nullptr, bool* damaged = nullptr);

// The same over one file kept open while its pages are listed and read in order: each page is
// reached from the one read before it, so that in a file of thousands of pages each costs the
// same, where opening the file anew walks the directories from the first every time.
class TiffPageFile {
 public:
  explicit TiffPageFile(const char* fileName);
  ~TiffPageFile();
  TiffPageFile(const TiffPageFile&) = delete;
  TiffPageFile& operator=(const TiffPageFile&) = delete;

  // The file could be opened as a TIFF file.
  bool ok() const;
  // As ListTiffPages.
  int ListPages(std::vector<TiffPageInfo>& pages, orla::ReadProgress* progress = nullptr,
                std::int32_t* directories = nullptr);
  // As LoadTiffPageAsDib; a directory before the one last read is found from the first.
  PackedDib LoadPage(std::int32_t directoryIndex, orla::ReadProgress* progress = nullptr, bool* damaged = nullptr);

 private:
  // Moves libtiff to the next directory of the chain: false at its end; `read` says whether
  // libtiff could read the directory it moved to.
  bool NextDirectory(bool& read);

  struct Open;
  std::unique_ptr<Open> open_;
};

// Turns a libtiff RGBA raster (bytes R, G, B, A per pixel, alpha already premultiplied into
// the colours) in place into bytes B, G, R, A of the pixel laid over white paper: each colour
// c becomes c + 255 - a. Opaque pixels keep their colours exactly.
void PremultiplyAndSwapRB(std::uint32_t* pixels, std::int32_t width, std::int32_t height);

// The last warning or error libtiff reported to the readers (they show none to the user),
// empty when there was none.
std::string LastTiffDiagnostic();
