#pragma once
// FileStore over the Windows file API, for the program's Save As: the wide functions, so a
// name the process code page cannot spell is written as chosen.

#include "saving/file_store.h"

namespace orla {

class Win32FileStore : public FileStore {
 public:
  bool Exists(const std::u16string& path) override;
  bool IsFolder(const std::u16string& path) override;
  // The temporary file is made by GetTempFileName in the target's folder, so the replace that
  // follows stays on one volume.
  std::unique_ptr<OutputFile> CreateTempBeside(const std::u16string& target, std::u16string& tempPath) override;
  bool Replace(const std::u16string& from, const std::u16string& to) override;
  bool Remove(const std::u16string& path) override;
};

}  // namespace orla
