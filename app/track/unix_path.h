#pragma once
// The one crossing between the dialog's Windows paths (Z:\..., UTF-16) and the Unix paths
// that the portable page readers open.

#include <string>
#include <string_view>

namespace orla {

// The Unix path of `windowsPath`, or empty when Wine cannot map it.
std::string UnixPathOf(std::u16string_view windowsPath);
// The same for a path in the process code page.
std::string UnixPathOf(const char* windowsPath);

// The Windows path under which Wine shows the file of the full Unix path `unixPath`, or empty
// when it cannot be mapped.
std::u16string WindowsPathOf(std::u16string_view unixPath);

}  // namespace orla
