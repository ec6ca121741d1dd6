#include "track/unix_path.h"

#include <windows.h>

#include "text/code_page_conversion.h"
#include "text/utf_conversion.h"

extern "C" char* CDECL wine_get_unix_file_name(LPCWSTR dosName);
extern "C" WCHAR* CDECL wine_get_dos_file_name(const char* unixName);

namespace orla {

std::string UnixPathOf(std::u16string_view windowsPath) {
  if (windowsPath.empty()) return {};
  const std::u16string name(windowsPath);
  // Wine allocates the name on its process heap.
  char* unixName = wine_get_unix_file_name(reinterpret_cast<LPCWSTR>(name.c_str()));
  if (unixName == nullptr) return {};
  std::string path(unixName);
  HeapFree(GetProcessHeap(), 0, unixName);
  return path;
}

std::string UnixPathOf(const char* windowsPath) {
  if (windowsPath == nullptr) return {};
  return UnixPathOf(MultiByteToWide(windowsPath));
}

std::u16string WindowsPathOf(std::u16string_view unixPath) {
  // Wine reads the name in the locale's character set: UTF-8 on every current desktop.
  const std::string name = WideToUtf8String(unixPath);
  if (name.empty()) return {};
  WCHAR* dosName = wine_get_dos_file_name(name.c_str());
  if (dosName == nullptr) return {};
  std::u16string path(reinterpret_cast<const char16_t*>(dosName));
  HeapFree(GetProcessHeap(), 0, dosName);
  return path;
}

}  // namespace orla
