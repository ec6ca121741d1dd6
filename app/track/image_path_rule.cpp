/*
 * Classifies paths by their first characters and strips quotes, returning views into the given
 * text.
 */
#include "track/image_path_rule.h"

namespace orla {

bool IsAcceptedImagePath(std::u16string_view path) {
  const std::u16string_view head = path.substr(0, 3);
  if (head.size() >= 2 && head[0] == u'\\' && head[1] == u'\\') return true;
  const bool driveColon = head.find(u':') == 1;
  // C:\x and C:/x pass; C:x and a bare \x or /x do not.
  if (head.find(u'\\') == 2) return driveColon;
  return head.find(u'/') == 2 && driveColon;
}

std::u16string_view WithoutSurroundingQuotes(std::u16string_view path) {
  if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') return path.substr(1, path.size() - 2);
  return path;
}

bool IsUnixAbsolutePath(std::u16string_view path) { return !path.empty() && path.front() == u'/'; }

}  // namespace orla
