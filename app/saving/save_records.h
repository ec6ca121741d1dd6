#pragma once
// The Save As road after the save dialog: choose the form and the file, ask before replacing
// a file, build the text and write it safely. The program supplies the question and the
// conversion, and shows its messages for the outcomes that are no save.

#include <functional>
#include <span>
#include <string>

#include "saving/file_store.h"
#include "saving/results_document.h"
#include "saving/save_target.h"
#include "tracking_record.h"

namespace orla {

enum class SaveOutcome {
  Saved,
  // The operator declined to replace the file; nothing was written.
  Declined,
  // A folder has the target's name: no file can take its place. Nothing was written.
  FolderInTheWay,
  // Nothing was changed on disk: the text could not be converted or the file not written.
  Failed,
};

struct SaveServices {
  FileStore* files = nullptr;
  // Asked with the target path whenever a file stands there; true replaces it. The save
  // dialog asks no question of its own, so this one names the file in every case, also when
  // the extension rule changed the name that was typed.
  std::function<bool(const std::u16string& target)> confirmReplace;
  CodePageToUtf8 toUtf8;
};

SaveOutcome SaveRecordsToFile(std::span<const TrackingRecord> records, std::u16string_view chosenPath,
                              const SaveServices& services);

}  // namespace orla
