// Every label and button text of ORLA's main dialog and about box shows whole, with the fonts
// this Wine prefix has: each control is made from the program's own templates, given the text
// it shows (the template's, then the English language file's for the main dialog; the version
// for the about box), and its text is measured with the control's own font against its client
// area. A label must hold its text on one line; a push button, radio button or group box must
// be as wide as the platform's ideal size for its text. Prints every measure.
//
// Usage: orla_texts_fit_test <English.lan>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "about/file_version_text.h"
#include "lang/lang_text.h"
#include "main_dialog_texts.h"
#include "resource.h"
#include "wine_check.h"

extern "C" WCHAR* CDECL wine_get_dos_file_name(const char* unixName);

namespace {

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

std::u16string TextOf(HWND window) {
  char16_t text[512] = {};
  GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 512);
  return text;
}

std::string Utf8(const std::u16string& text) {
  char out[1536] = {};
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text.c_str()), -1, out, sizeof out, nullptr, nullptr);
  return out;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The size of `text` on one line in the control's font, as DrawText lays it out ("&&" as one
// ampersand, "&x" as an underlined x).
SIZE OneLine(HWND control, const std::u16string& text, UINT format) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), -1, &rect, format | DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

struct Measure {
  int width;   // what the text needs
  int height;
  bool known;  // a control whose text this test measures
};

Measure Needed(HWND control) {
  const std::u16string text = TextOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  const std::string kind = ClassOf(control);
  if (kind == "Static") {
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE) {
      return {0, 0, false};
    }
    const SIZE line = OneLine(control, text, (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0);
    return {line.cx, line.cy, true};
  }
  if (kind == "Button") {
    const LONG type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
      // The frame's text starts a few pixels in and leaves as much before the frame's end.
      const SIZE line = OneLine(control, text, 0);
      const int inset = 2 * GetSystemMetrics(SM_CXEDGE) + 8;
      return {line.cx + 2 * inset, line.cy, true};
    }
    if (type == BS_OWNERDRAW) return {0, 0, false};  // drawn by the program's own button
    SIZE ideal{};
    if (SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) == FALSE) return {0, 0, false};
    // Only the width: a button's ideal height holds margins the template's height need not.
    const SIZE line = OneLine(control, text, 0);
    return {ideal.cx, line.cy, true};
  }
  return {0, 0, false};
}

// Checks every text of `dialog`'s controls; `what` names the dialog and its texts.
void CheckTextsFit(HWND dialog, const char* what) {
  int measured = 0;
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    const std::u16string text = TextOf(control);
    if (text.empty()) continue;
    const Measure need = Needed(control);
    if (!need.known) continue;
    ++measured;
    RECT client{};
    GetClientRect(control, &client);
    const bool fits = need.width <= client.right && need.height <= client.bottom;
    CHECK(fits);
    std::printf("  %s %-5d %-40s needs %3d x %2d, has %3d x %2d%s\n", what, GetDlgCtrlID(control),
                ("\"" + Utf8(text) + "\"").c_str(), need.width, need.height, static_cast<int>(client.right),
                static_cast<int>(client.bottom), fits ? "" : "  CUT");
  }
  CHECK(measured > 0);
}

HWND MakeDialog(int id) {
  return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr, QuietDialog, 0);
}

void TestMainDialog(const char* languageFile) {
  HWND dialog = MakeDialog(IDD_ORLA_DIALOG);
  CHECK(dialog != nullptr);
  if (dialog == nullptr) return;
  // The template's own texts, which show when no language file is found.
  CheckTextsFit(dialog, "main (template)");
  CHECK(orla::LoadLanguageFile(languageFile));
  orla::SetDlgItemTextsById(dialog, kMainDialogTextKeys, std::size(kMainDialogTextKeys));
  for (const orla::ControlTextKey& row : kMainDialogTextKeys) {
    std::u16string text;
    const HWND control = GetDlgItem(dialog, static_cast<int>(row.controlId));
    CHECK(orla::FindLanguageEntry(row.key, text) && TextOf(control) == text);
  }
  CheckTextsFit(dialog, "main (English)");
  DestroyWindow(dialog);
}

void TestAboutBox() {
  HWND dialog = MakeDialog(IDD_VERSION_INF);
  CHECK(dialog != nullptr);
  if (dialog == nullptr) return;
  // As the box shows it: the version read from the program's version resource.
  const std::string version = orla::GetFileVersionText();
  CHECK(version == "1.0.0.12 ");
  SetDlgItemTextA(dialog, IDC_VERSION_TEXT, version.c_str());
  CheckTextsFit(dialog, "about");
  DestroyWindow(dialog);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: orla_texts_fit_test <English.lan>\n");
    return 2;
  }
  WCHAR* dosName = wine_get_dos_file_name(argv[1]);
  char languageFile[MAX_PATH * 2] = {};
  if (dosName != nullptr) {
    WideCharToMultiByte(CP_ACP, 0, dosName, -1, languageFile, sizeof languageFile, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, dosName);
  }
  TestMainDialog(languageFile);
  TestAboutBox();
  return wine_check::Finish("orla_texts_fit");
}
