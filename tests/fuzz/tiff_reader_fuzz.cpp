// Feeds arbitrary bytes to the TIFF page list and page reader and loads whatever they return.

#include <cstdint>
#include <vector>

#include "fuzz_file.h"
#include "halvo_pic.h"
#include "tiff_page_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orla::fuzz::MemoryFile file(data, size);
  if (!file.ok()) return 0;
  // As the file run reads a file: listed and read in order through one open file.
  TiffPageFile open(file.path().c_str());
  std::vector<TiffPageInfo> pages;
  std::int32_t directories = 0;
  open.ListPages(pages, nullptr, &directories);
  int tried = 0;
  for (const TiffPageInfo& page : pages) {
    // Large pages are legal; reading them only spends the run's time.
    if (std::int64_t{page.width} * page.length > 4'000'000 || ++tried > 4) continue;
    bool damaged = false;
    PackedDib dib = open.LoadPage(page.directoryIndex, nullptr, &damaged);
    if (dib != nullptr) {
      CHalvoPic image;
      image.LoadFromDib(dib);
      orla::FreeBlock(dib);
    }
  }
  // Directories the list left out, and a page read by its number from a fresh file, must fail
  // or read cleanly too.
  orla::FreeBlock(open.LoadPage(directories));
  if (!pages.empty() && std::int64_t{pages[0].width} * pages[0].length <= 4'000'000) {
    orla::FreeBlock(LoadTiffPageAsDib(file.path().c_str(), pages[0].directoryIndex));
  }
  orla::FreeBlock(LoadTiffPageAsDib(file.path().c_str(), static_cast<std::int32_t>(pages.size())));
  return 0;
}
