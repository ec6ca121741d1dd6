/*
 * Writes the bytes to a temporary file beside the target, then replaces the target with it; on any
 * failure the temporary is removed and false returned.
 */
#include "saving/file_store.h"

namespace orla {

bool WriteFileReplacing(FileStore& store, const std::u16string& target, std::span<const char> bytes) {
  std::u16string tempPath;
  std::unique_ptr<OutputFile> file = store.CreateTempBeside(target, tempPath);
  if (!file) return false;
  const bool written = file->Write(bytes);
  const bool closed = file->Close();
  file.reset();
  // Replace is tried only when both the write and the close succeeded.
  if (!written || !closed || !store.Replace(tempPath, target)) {
    store.Remove(tempPath);
    return false;
  }
  return true;
}

}  // namespace orla
