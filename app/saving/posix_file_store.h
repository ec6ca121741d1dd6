#pragma once
// FileStore over POSIX files: the native programs' and the tests' file store. Paths use '/';
// they are written to the file system as UTF-8.

#include "saving/file_store.h"

namespace orla {

class PosixFileStore : public FileStore {
 public:
  bool Exists(const std::u16string& path) override;
  bool IsFolder(const std::u16string& path) override;
  std::unique_ptr<OutputFile> CreateTempBeside(const std::u16string& target, std::u16string& tempPath) override;
  bool Replace(const std::u16string& from, const std::u16string& to) override;
  bool Remove(const std::u16string& path) override;
};

}  // namespace orla
