#include "tiff_file.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "packed_dib.h"
#include "tiff_page_reader.h"

namespace {

std::string g_lastDiagnostic;

// libtiff's messages are kept, never shown: a page that cannot be read is reported by the
// caller. Returning 1 stops libtiff from calling its process-wide handlers (stderr) as well.
int KeepDiagnostic(TIFF*, void* data, const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  g_lastDiagnostic = module != nullptr ? std::string(module) + ": " + text : std::string(text);
  if (data != nullptr) ++static_cast<orla::TiffDiagnostics*>(data)->reported;
  return 1;
}

}  // namespace

namespace orla {

TiffFile OpenTiff(const char* fileName, TiffDiagnostics* diagnostics) {
  if (fileName == nullptr) return nullptr;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, KeepDiagnostic, diagnostics);
  TIFFOpenOptionsSetWarningHandlerExtR(options, KeepDiagnostic, diagnostics);
  // libtiff's own buffers stay within what a page may take.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxPageBytes);
  TiffFile file(TIFFOpenExt(fileName, "r", options));
  TIFFOpenOptionsFree(options);
  return file;
}

}  // namespace orla

std::string LastTiffDiagnostic() { return g_lastDiagnostic; }
