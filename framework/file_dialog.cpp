/*
 * Wraps the common open and save dialogs: the constructor turns the filter into a NUL-separated
 * list and readies a fixed name buffer, and DoModal points m_ofn into these members just before
 * the call.
 */
#include "file_dialog.h"

#include <algorithm>

#include "dialog.h"

CFileDialog::CFileDialog(BOOL open, const char16_t* defaultExtension, const char16_t* fileName, DWORD flags,
                         const char16_t* filter, CWnd* parent)
    : open_(open), parent_(parent) {
  if (filter != nullptr) {
    filter_ = filter;
    for (char16_t& c : filter_) {
      if (c == u'|') c = u'\0';
    }
    // The list must end in an empty string; this NUL and the string's own terminator end it so
    // even without trailing pipes.
    filter_.push_back(u'\0');
  }
  if (defaultExtension != nullptr) defaultExtension_ = defaultExtension;
  file_.assign(MAX_PATH * 4, u'\0');
  if (fileName != nullptr) {
    const std::u16string_view name(fileName);
    // At most size minus one characters, so the buffer keeps a closing NUL.
    name.copy(file_.data(), std::min(file_.size() - 1, name.size()));
  }
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
  m_ofn.hInstance = GetModuleHandleW(nullptr);
}

INT_PTR CFileDialog::DoModal() {
  CWnd* owner = parent_ != nullptr ? parent_ : AfxGetMainWnd();
  m_ofn.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
  m_ofn.lpstrFilter = filter_.empty() ? nullptr : reinterpret_cast<LPCWSTR>(filter_.c_str());
  m_ofn.lpstrDefExt = defaultExtension_.empty() ? nullptr : reinterpret_cast<LPCWSTR>(defaultExtension_.c_str());
  m_ofn.lpstrFile = reinterpret_cast<LPWSTR>(file_.data());
  m_ofn.nMaxFile = static_cast<DWORD>(file_.size());
  const BOOL ok = open_ ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  // Cut at the first NUL, so the path carries none of the buffer's padding.
  if (ok) file_.resize(std::char_traits<char16_t>::length(file_.c_str()));
  return ok ? IDOK : IDCANCEL;
}
