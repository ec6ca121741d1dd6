#pragma once
// Which form Save As writes and to which file, from the path the save dialog gave. The
// extension is looked for in the file name only (behind the last '\' or '/'), so a dot in a
// folder name never moves the file elsewhere. Paths are UTF-16, as the dialog gives them.

#include <string>
#include <string_view>

namespace orla {

enum class SaveForm { Xml, Csv };

struct SaveTarget {
  SaveForm form = SaveForm::Xml;
  std::u16string path;
};

// "csv" behind the file name's last '.', in any letter case: CSV to the path as chosen.
// "xml" likewise: XML as chosen. Any other extension is replaced by "xml"; a name without a
// '.' gets ".xml" appended.
SaveTarget ChooseSaveTarget(std::u16string_view chosenPath);

// The file name of `path`, behind its last '\' or '/': what the question before replacing a
// file names, since the folder is the one the operator chose.
std::u16string_view FileNameOf(std::u16string_view path);

}  // namespace orla
