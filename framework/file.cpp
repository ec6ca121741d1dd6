/*
 * Thin wrappers over Win32 handles. CFile opens, reads, writes and sizes one file; CFileFind walks
 * a directory search one entry ahead, so each FindNextFile hands over the entry read before and
 * tells whether one more waits. Each Open or FindFile first closes what the object held.
 */
#include "file.h"

#include <cstring>

namespace {

struct OpenMode {
  DWORD access;
  DWORD share;
  DWORD disposition;
};

OpenMode ModeOf(UINT flags) {
  // With no flags an existing file opens for reading, shared with readers only; modeReadWrite wins
  // over modeWrite, and modeCreate replaces an existing file.
  OpenMode mode{GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
  if ((flags & CFile::modeWrite) != 0) mode.access = GENERIC_WRITE;
  if ((flags & CFile::modeReadWrite) != 0) mode.access = GENERIC_READ | GENERIC_WRITE;
  if ((flags & CFile::shareDenyNone) != 0) mode.share |= FILE_SHARE_WRITE;
  if ((flags & CFile::modeCreate) != 0) mode.disposition = CREATE_ALWAYS;
  return mode;
}

}  // namespace

BOOL CFile::Open(const char* path, UINT flags) {
  Close();
  const OpenMode mode = ModeOf(flags);
  m_hFile = CreateFileA(path, mode.access, mode.share, nullptr, mode.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return m_hFile != INVALID_HANDLE_VALUE;
}

BOOL CFile::Open(const char16_t* path, UINT flags) {
  Close();
  const OpenMode mode = ModeOf(flags);
  m_hFile = CreateFileW(reinterpret_cast<LPCWSTR>(path), mode.access, mode.share, nullptr, mode.disposition,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  return m_hFile != INVALID_HANDLE_VALUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  DWORD got = 0;
  // A failed read and a read at the end of the file both give 0.
  if (m_hFile == INVALID_HANDLE_VALUE || !ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
  return got;
}

BOOL CFile::Write(const void* buffer, UINT count) {
  DWORD written = 0;
  // A short write counts as a failure.
  return m_hFile != INVALID_HANDLE_VALUE && WriteFile(m_hFile, buffer, count, &written, nullptr) && written == count;
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size{};
  // Also 0 when the size cannot be read, the same as an empty file.
  if (m_hFile == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_hFile, &size)) return 0;
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Close() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CFileFind::FindFile(const char* pattern) {
  Close();
  const CString text(pattern != nullptr ? pattern : "*.*");
  const int slash = text.ReverseFind('\\');
  // Kept with its trailing backslash so GetFilePath can put the name right after it: C:\img\*.tif
  // gives C:\img\.
  folder_ = slash >= 0 ? text.Left(slash + 1) : CString();
  search_ = FindFirstFileA(text, &next_);
  hasNext_ = search_ != INVALID_HANDLE_VALUE;
  return hasNext_;
}

BOOL CFileFind::FindNextFile() {
  if (!hasNext_) return FALSE;
  current_ = next_;
  hasNext_ = ::FindNextFileA(search_, &next_) != 0;
  return hasNext_;
}

BOOL CFileFind::IsDots() const {
  return IsDirectory() && (std::strcmp(current_.cFileName, ".") == 0 || std::strcmp(current_.cFileName, "..") == 0);
}

void CFileFind::Close() {
  if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
  search_ = INVALID_HANDLE_VALUE;
  hasNext_ = false;
}
