#pragma once
// CFileDialog over the common open and save dialogs, in UTF-16: a chosen name reaches the
// program whole, whatever the process code page can spell.

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "wnd.h"

class CFileDialog {
 public:
  // `filter` is "text|pattern|text|pattern||".
  CFileDialog(BOOL open, const char16_t* defaultExtension, const char16_t* fileName, DWORD flags,
              const char16_t* filter, CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  // IDOK or IDCANCEL. Without a parent the dialog is owned by the main window.
  virtual INT_PTR DoModal();
  std::u16string GetPathName() const { return file_; }

  OPENFILENAMEW m_ofn{};

 private:
  BOOL open_;
  std::u16string filter_;
  std::u16string defaultExtension_;
  std::u16string file_;
  CWnd* parent_;
};
