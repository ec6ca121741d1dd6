/*
 * Implements the file store over the wide Windows file functions, reinterpreting each UTF-16 path
 * as a wide string. The temporary file is created by GetTempFileNameW in the target's folder, then
 * reopened for writing as a Win32OutputFile that owns the handle; Replace moves it over the
 * target.
 */
#include "saving/win32_file_store.h"

#include <windows.h>

#include <string>

namespace orla {
namespace {

// 2^30 bytes per call, inside a DWORD: 3 GiB goes out as three chunks.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

class Win32OutputFile : public OutputFile {
 public:
  explicit Win32OutputFile(HANDLE file) : file_(file) {}
  ~Win32OutputFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

  bool Write(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      // WriteFile takes a 32-bit count.
      const DWORD chunk = static_cast<DWORD>(bytes.size() < kMaxChunk ? bytes.size() : kMaxChunk);
      DWORD written = 0;
      // Zero bytes written counts as failure, so the loop cannot spin without progress.
      if (!WriteFile(file_, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
      bytes = bytes.subspan(written);
    }
    return true;
  }

  bool Close() override {
    if (file_ == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file_) != 0;
    // Closed even when the flush failed; the handle is then marked invalid.
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    return flushed && closed;
  }

 private:
  HANDLE file_;
};

LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }
LPCWSTR Wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

// The folder part of `path`, with its separator; "." for a bare name.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  // Keeps the trailing separator: C:\out\run.xml gives C:\out\, and run.xml gives the current
  // folder.
  return separator == std::u16string::npos ? std::u16string(u".") : path.substr(0, separator + 1);
}

}  // namespace

bool Win32FileStore::Exists(const std::u16string& path) {
  return GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES;
}

bool Win32FileStore::IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::unique_ptr<OutputFile> Win32FileStore::CreateTempBeside(const std::u16string& target, std::u16string& tempPath) {
  std::u16string name(MAX_PATH + 1, u'\0');
  // With a zero unique number GetTempFileNameW creates the empty file itself, under a name
  // starting with orl.
  if (GetTempFileNameW(Wide(FolderOf(target)), Wide(u"orl"), 0, reinterpret_cast<LPWSTR>(name.data())) == 0) {
    return nullptr;
  }
  name.resize(std::char_traits<char16_t>::length(name.c_str()));
  // Reopens the file already created; share mode 0 keeps other openers out while it is written.
  HANDLE file = CreateFileW(Wide(name), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Deletes the empty file GetTempFileNameW left behind.
    DeleteFileW(Wide(name));
    return nullptr;
  }
  tempPath = name;
  return std::make_unique<Win32OutputFile>(file);
}

bool Win32FileStore::Replace(const std::u16string& from, const std::u16string& to) {
  // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to disk.
  return MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Win32FileStore::Remove(const std::u16string& path) { return DeleteFileW(Wide(path)) != 0; }

}  // namespace orla
