/*
 * Moves values between a dialog's controls and its members, in the direction the CDataExchange's
 * save flag picks: saving reads the controls into the members, otherwise the members are written
 * to the controls. Every function does nothing when the dialog has no control with that id.
 */
#include "data_exchange.h"

namespace {

// A button counts as a radio button by what it answers to WM_GETDLGCODE, whatever its class.
bool IsRadioButton(HWND control) {
  if ((::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0) return false;
  return true;
}

}  // namespace

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND control = dx->ControlHandle(id);
  if (control == nullptr) return;
  // Cleared first, so a group with no checked button saves -1.
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  // The group runs from the first button to the next control that starts a group.
  do {
    // Only radio buttons take an index: in a group of button, label, button the two buttons are 0
    // and 1.
    if (IsRadioButton(control)) {
      if (dx->m_bSaveAndValidate) {
        if (::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++index;
    }
    control = ::GetWindow(control, GW_HWNDNEXT);
  } while (control != nullptr && (::GetWindowLongPtrW(control, GWL_STYLE) & WS_GROUP) == 0);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->ControlHandle(id);
  if (control == nullptr) return;
  CWnd* wrapper = CWnd::FromHandle(control);
  CString current;
  wrapper->GetWindowText(current);
  if (dx->m_bSaveAndValidate) {
    value = current;
  } else if (!(current == value)) {
    ::SetWindowTextA(control, value);
  }
}

void DDX_Text(CDataExchange* dx, int id, std::u16string& value) {
  HWND control = dx->ControlHandle(id);
  if (control == nullptr) return;
  const std::u16string current = CWnd::FromHandle(control)->GetWindowTextW();
  if (dx->m_bSaveAndValidate) {
    value = current;
  } else if (current != value) {
    ::SetWindowTextW(control, reinterpret_cast<LPCWSTR>(value.c_str()));
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  HWND handle = dx->ControlHandle(id);
  if (handle != nullptr) control.SubclassWindow(handle);
}
