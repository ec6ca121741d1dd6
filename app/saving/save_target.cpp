/*
 * Finds the file name after the last separator and decides form and path from the text after its
 * last dot.
 */
#include "saving/save_target.h"

namespace orla {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

std::size_t NameStart(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  return separator == kNone ? 0 : separator + 1;
}

bool IsExtension(std::u16string_view text, std::u16string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only ASCII A-Z are folded, so CSV and Csv both match csv.
    const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] - u'A' + u'a') : text[i];
    if (c != lowerCase[i]) return false;
  }
  return true;
}

}  // namespace

std::u16string_view FileNameOf(std::u16string_view path) { return path.substr(NameStart(path)); }

SaveTarget ChooseSaveTarget(std::u16string_view chosenPath) {
  SaveTarget target;
  target.path = std::u16string(chosenPath);
  const std::size_t nameStart = NameStart(chosenPath);
  const std::size_t lastDot = chosenPath.rfind(u'.');
  // A dot only in a folder name, as in C:\run.d\report, counts as none: the result is
  // C:\run.d\report.xml.
  if (lastDot == kNone || lastDot < nameStart) {
    target.path += u".xml";
    return target;
  }
  const std::u16string_view extension = chosenPath.substr(lastDot + 1);
  if (IsExtension(extension, u"csv")) {
    target.form = SaveForm::Csv;
  } else if (!IsExtension(extension, u"xml")) {
    // Keeps everything up to and including the dot: report.TXT becomes report.xml, and report.
    // with an empty extension also becomes report.xml.
    target.path = std::u16string(chosenPath.substr(0, lastDot + 1)) + u"xml";
  }
  return target;
}

}  // namespace orla
