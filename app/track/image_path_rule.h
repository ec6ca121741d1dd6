#pragma once
// Which paths Track takes as an image file: a network path (two backslashes) or a drive path
// such as C:\ or C:/. Relative paths are refused before the file is touched, since they would
// be resolved against whatever the current folder happens to be. Paths are UTF-16, as the path
// field holds them, so a name in any script reaches the file as it was typed.

#include <string_view>

namespace orla {

// Looks at the first three characters only.
bool IsAcceptedImagePath(std::u16string_view path);

// The path inside one pair of double quotes around it, as a file manager's "copy as path"
// gives it; any other text as it is.
std::u16string_view WithoutSurroundingQuotes(std::u16string_view path);

// A path that begins with "/" is a full Unix path, as a Linux file manager copies it: it names
// the file that Wine shows under a drive letter, not a folder of the current drive.
bool IsUnixAbsolutePath(std::u16string_view path);

}  // namespace orla
