#pragma once
// The PDF output device that keeps a page's scanned image. It draws nothing: text and vector
// drawing fall to the base class, which ignores them, and of the raster images the page draws
// it keeps the one that covers most of the page (the earlier one of two that cover as much),
// so that a logo, a stamp or an annotation drawn over a scan leaves the scan. After the page
// is displayed the device holds that image at its own pixel size, with no geometry applied.
// Compiled by g++ only (poppler headers).

#include <Object.h>
#include <OutputDev.h>

#include <cstdint>

#include "packed_dib.h"
#include "read_progress.h"

class DIBOutputDev : public OutputDev {
 public:
  DIBOutputDev() = default;
  ~DIBOutputDev() override;
  DIBOutputDev(const DIBOutputDev&) = delete;
  DIBOutputDev& operator=(const DIBOutputDev&) = delete;

  bool upsideDown() override { return true; }
  bool useDrawChar() override { return false; }
  bool interpretType3Chars() override { return false; }
  // poppler hands images to a device only when it asks for non-text drawing.
  bool needNonText() override { return true; }

  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                     bool interpolate, bool inlineImg) override;
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                 bool interpolate, const int* maskColors, bool inlineImg) override;

  virtual bool isOk() { return m_ok != 0; }

  // Told of the rows of every image as they are read; null reads on without telling. When it
  // asks to stop, the image being read is dropped, no later one is read, and the display's
  // abort check (StopCheck) ends the page.
  void SetReadProgress(orla::ReadProgress* progress) { m_pProgress = progress; }
  bool Stopped() const { return m_bStopped; }
  // The abort check for PDFDoc::displayPage, with the device as its data: between the page's
  // drawing operations it keeps the read progress told, and says whether to stop.
  static bool StopCheck(void* device);

  // The bitmap of the image kept, or null; owned by the device.
  PackedDib m_hDIB = nullptr;
  // The page drew a raster image, of a kind read or not: a page without one (text or vector
  // drawing alone) has no image at all, which is not the same as an image that cannot be read.
  bool m_bImageDrawn = false;

 private:
  // Whether an image drawn now, which covers `area` of the page, is to take the place of the
  // image kept: only one that covers more is. A drawing of the image kept, larger, only makes
  // it cover more, and its pixels are not read again.
  bool CoversMoreThanKept(double area, const Object* ref);
  // The image drawn now becomes the kept one; the bitmap of the one before is freed.
  void Keep(double area, const Object* ref);
  // Whether the page may still decode an image of `pixels`: what it decoded before must be at
  // most twice the pixels of its largest image (this one counted), so that however a page
  // repeats and enlarges its drawings, decoding takes at most three times the pixels of its
  // largest image.
  bool MayDecode(std::int64_t pixels);

  void FreeDib();
  // A zeroed 8-bit bitmap of `width` x `height` with the grey palette, locked; null (after
  // reporting why) when it cannot be had.
  std::uint8_t* NewGreyDib(int width, int height, std::int64_t& stride);
  // Reads 1-bit rows with the two grey values the samples 0 and 1 stand for.
  void DrawBilevel(Stream* str, int width, int height, std::uint8_t grey0, std::uint8_t grey1);

  // One row of `height` read: false, with the device stopped, when the read progress asks.
  bool RowRead(int row, int height);

  int m_ok = 1;
  orla::ReadProgress* m_pProgress = nullptr;
  bool m_bStopped = false;
  // The kept image: how much of the page it covers (-1: none yet), and the object it is drawn
  // from (an inline image has none).
  double m_keptArea = -1.0;
  Ref m_keptRef = Ref::INVALID();
  // Pixels of the images decoded on this page, and of the largest of them.
  std::int64_t m_decodedPixels = 0;
  std::int64_t m_largestPixels = 0;
};
