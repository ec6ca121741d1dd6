// The framework on real Wine windows: message tables, subclassing and Default, data
// exchange, the modal loop with its message filter, the owner rule, reflected owner drawing,
// control colours and menu command-UI.

#include <windows.h>

#include <string>

#include "framework.h"
#include "plain_window_class.h"
#include "wine_check.h"

namespace {

// Resource identifiers: LoadMenuW, the CDialog constructor and Create look the form, main dialog
// and menu up by these, so each must match the test's resources.
constexpr UINT kIddMain = 200;
constexpr UINT kIddForm = 201;
constexpr UINT kIdmMain = 300;
// Private messages above WM_APP, so none collides with a system message; each reaches exactly one
// handler row below.
constexpr UINT kAppMessage = WM_APP + 1;
constexpr UINT kScript = WM_APP + 5;
constexpr UINT kFiltered = WM_APP + 6;
constexpr UINT kEndWith42 = WM_APP + 7;

// The application object; TestDialogs sets its m_pMainWnd, and the modal dialogs are then expected
// to take that window as owner.
CWinApp theApp;

// ---- message tables

class BaseWindow : public CWnd {
 public:
  int baseApp = 0;
  int command500 = 0;
  // Returns w + 1 while the derived row returns w * 10, so the result shows which row ran: sending
  // 4 gives 5 from here, 40 from the derived handler.
  LRESULT OnApp(WPARAM w, LPARAM) { ++baseApp; return static_cast<LRESULT>(w) + 1; }
  // The test sends notification codes 0, 1 and EN_CHANGE and expects two calls, so this row must
  // match menu and accelerator commands only.
  void OnCommand500() { ++command500; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWindow, CWnd)
  ON_MESSAGE(kAppMessage, OnApp)
  ON_COMMAND(500, OnCommand500)
END_MESSAGE_MAP()

class DerivedWindow : public BaseWindow {
 public:
  int derivedApp = 0;
  int updates = 0;
  LRESULT OnAppDerived(WPARAM w, LPARAM) { ++derivedApp; return static_cast<LRESULT>(w) * 10; }
  // One update handler disables and the other enables, so the menu state proves each was applied;
  // updates counts the calls.
  void OnUpdateSave(CCmdUI* ui) { ++updates; ui->Enable(FALSE); }
  void OnUpdatePrint(CCmdUI* ui) { ++updates; ui->Enable(TRUE); }
  // The base call runs first, then UpdatePopupMenuCommandUi walks the popup's items and calls the
  // update handler of each item that has one; the test expects two calls and item 32777, with no
  // handler, left alone.
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system) {
    CWnd::OnInitMenuPopup(popup, index, system);
    UpdatePopupMenuCommandUi(this, popup);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
  ON_MESSAGE(kAppMessage, OnAppDerived)
  ON_UPDATE_COMMAND_UI(32775, OnUpdateSave)
  ON_UPDATE_COMMAND_UI(32776, OnUpdatePrint)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

void TestMessageTables() {
  DerivedWindow window;
  // The title holds a Latin accented letter and a CJK character, so a narrowing conversion
  // anywhere would show up in GetWindowTextW.
  CHECK(window.CreateEx(0, u"FwTestPlain", u"t\u00e9st \u4e2d", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
  CHECK(CWnd::FromHandlePermanent(window.m_hWnd) == &window);
  // The most derived row wins; rows of the base still apply; the rest goes to Default.
  CHECK(window.SendMessage(kAppMessage, 4) == 40);
  CHECK(window.derivedApp == 1 && window.baseApp == 0);
  // Only the first two of these three commands may reach OnCommand500.
  window.SendMessage(WM_COMMAND, MAKEWPARAM(500, 0));
  window.SendMessage(WM_COMMAND, MAKEWPARAM(500, 1));  // accelerator
  window.SendMessage(WM_COMMAND, MAKEWPARAM(500, EN_CHANGE));  // another notification code
  CHECK(window.command500 == 2);
  // A W window procedure keeps every UTF-16 character of the title.
  CHECK(window.GetWindowTextW() == u"t\u00e9st \u4e2d");

  // Menu command-UI, called directly and through WM_INITMENUPOPUP.
  CMenu menu;
  CHECK(menu.LoadMenuW(kIdmMain));
  CMenu* popup = menu.GetSubMenu(0);
  CHECK(popup != nullptr);
  if (popup != nullptr) {
    // 32776 is greyed beforehand so that OnUpdatePrint's Enable(TRUE) is visibly applied rather
    // than already true.
    popup->EnableMenuItem(32776, MF_BYCOMMAND | MF_GRAYED);
    window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
    CHECK(window.updates == 2);
    CHECK((popup->GetMenuState(32775, MF_BYCOMMAND) & MF_GRAYED) != 0);
    CHECK((popup->GetMenuState(32776, MF_BYCOMMAND) & MF_GRAYED) == 0);
    CHECK((popup->GetMenuState(32777, MF_BYCOMMAND) & MF_GRAYED) == 0);  // no handler: left alone
  }
  HWND handle = window.m_hWnd;
  // After DestroyWindow both the member handle and the permanent map entry must be gone.
  CHECK(window.DestroyWindow());
  CHECK(window.m_hWnd == nullptr);
  CHECK(CWnd::FromHandlePermanent(handle) == nullptr);
  fw::DropTemporaries();
}

// ---- subclassing an existing control

class WatchedEdit : public CWnd {
 public:
  int setTexts = 0;
  // Counts the message, then Default hands it to the procedure the edit had before subclassing, so
  // the text still reaches the edit.
  LRESULT OnSetText(WPARAM, LPARAM) { ++setTexts; return Default(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchedEdit, CWnd)
  ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

void TestSubclassAndDefault() {
  // A stock edit control made outside the framework, so SubclassWindow has an existing procedure
  // to chain to.
  HWND edit = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(u"EDIT"), nullptr, WS_POPUP, 0, 0, 100, 20, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  CHECK(edit != nullptr);
  WatchedEdit watched;
  CHECK(watched.SubclassWindow(edit));
  watched.SetWindowTextW(u"\u00fcber");
  CHECK(watched.setTexts == 1);
  CHECK(watched.GetWindowTextW() == u"\u00fcber");  // Default reached the edit's own procedure
  // UnsubclassWindow returns the handle and restores the old procedure, so the raw SetWindowTextW
  // after it must not be counted.
  CHECK(watched.UnsubclassWindow() == edit);
  ::SetWindowTextW(edit, reinterpret_cast<LPCWSTR>(u"x"));
  CHECK(watched.setTexts == 1);
  // The raw API destroys the edit, since watched no longer holds it.
  DestroyWindow(edit);
}

// ---- dialogs

class DrawnButton : public CButton {
 public:
  int draws = 0;
  // Reached through the dialog's WM_DRAWITEM being reflected to the button's own object; draws
  // shows it arrived.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    ++draws;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
};

class FormDialog : public CDialog {
 public:
  FormDialog() : CDialog(kIddForm) {}
  // Radio index 1 of the group starting at 1002, so initialisation must check 1003 and leave 1002
  // clear.
  int m_nMode = 1;
  // Written into edit 1005 at initialisation, which raises one EN_CHANGE: changes is 1 when the
  // script starts.
  CString m_strPath = "abc";
  DrawnButton m_btn;
  int changes = 0;
  int filtered = 0;
  int cancels = 0;
  int ctlColorEdit = 0;
  bool ownerDisabledWhileRunning = false;
  HWND ownerWhileRunning = nullptr;
  // Run from OnScript inside the modal loop, after initialisation.
  void (*script)(FormDialog&) = nullptr;

  // DDX_Control binds 1001 to m_btn; a second UpdateData(TRUE) must not rebind it.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Radio(dx, 1002, m_nMode);
    DDX_Text(dx, 1005, m_strPath);
    DDX_Control(dx, 1001, m_btn);
  }
  // Posting kScript rather than calling the script directly lets it run once DoModal's loop is
  // pumping and the owner is already disabled.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(kScript);
    return TRUE;
  }
  // Counts only kFiltered messages addressed to the dialog itself; three are posted, so 3 proves
  // every message of the modal loop passes the filter.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == kFiltered && msg->hwnd == m_hWnd) ++filtered;
    return CDialog::PreTranslateMessage(msg);
  }
  void OnCancel() override {
    ++cancels;
    CDialog::OnCancel();
  }
  void OnPathChange() { ++changes; }
  LRESULT OnScript(WPARAM, LPARAM) {
    // Read while the dialog runs: the test expects the main dialog as owner, and disabled.
    ownerWhileRunning = ::GetWindow(m_hWnd, GW_OWNER);
    ownerDisabledWhileRunning = ownerWhileRunning != nullptr && !::IsWindowEnabled(ownerWhileRunning);
    if (script != nullptr) script(*this);
    return 0;
  }
  LRESULT OnEndWith42(WPARAM, LPARAM) { EndDialog(42); return 0; }
  // The base brush is returned unchanged; only colour requests for edit 1005 are counted.
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
    if (kind == CTLCOLOR_EDIT && control != nullptr && control->GetDlgCtrlID() == 1005) ++ctlColorEdit;
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FormDialog, CDialog)
  ON_EN_CHANGE(1005, OnPathChange)
  ON_MESSAGE(kScript, OnScript)
  ON_MESSAGE(kEndWith42, OnEndWith42)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void ExchangeAndEsc(FormDialog& dlg) {
  // Data written at initialisation.
  CHECK(::SendDlgItemMessageW(dlg.m_hWnd, 1003, BM_GETCHECK, 0, 0) == BST_CHECKED);
  CHECK(::SendDlgItemMessageW(dlg.m_hWnd, 1002, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
  CString text;
  dlg.GetDlgItem(1005)->GetWindowText(text);
  CHECK(text == "abc");
  CHECK(dlg.changes == 1);
  // The text is set only when it differs.
  dlg.UpdateData(FALSE);
  CHECK(dlg.changes == 1);
  dlg.m_strPath = "xyz";
  dlg.UpdateData(FALSE);
  CHECK(dlg.changes == 2);
  // And read back from the controls.
  ::SendDlgItemMessageW(dlg.m_hWnd, 1004, BM_CLICK, 0, 0);
  ::SetDlgItemTextA(dlg.m_hWnd, 1005, "typed");
  dlg.UpdateData(TRUE);
  CHECK(dlg.m_nMode == 2);
  CHECK(dlg.m_strPath == "typed");
  // Bound once, and reflected drawing reaches the button's own object.
  HWND button = ::GetDlgItem(dlg.m_hWnd, 1001);
  CHECK(dlg.m_btn.m_hWnd == button);
  CHECK(CWnd::FromHandlePermanent(button) == &dlg.m_btn);
  dlg.UpdateData(TRUE);
  CHECK(CWnd::FromHandlePermanent(button) == &dlg.m_btn);
  ::InvalidateRect(button, nullptr, TRUE);
  ::UpdateWindow(button);
  CHECK(dlg.m_btn.draws > 0);
  HWND edit = ::GetDlgItem(dlg.m_hWnd, 1005);
  ::InvalidateRect(edit, nullptr, TRUE);
  ::UpdateWindow(edit);
  CHECK(dlg.ctlColorEdit > 0);
  // Every message of the loop passes the filter; Esc ends the dialog through OnCancel.
  for (int i = 0; i < 3; ++i) dlg.PostMessage(kFiltered);
  ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
}

void EndWith42(FormDialog& dlg) { dlg.PostMessage(kEndWith42); }

// WM_QUIT inside the loop: DoModal is expected to return -1 and leave the quit message, with its
// code 5, in the queue for the caller.
void QuitWhileModal(FormDialog&) { PostQuitMessage(5); }

void TestDialogs() {
  CDialog mainDialog(kIddMain);
  // A modeless main window, set as the app's main window so the modal forms below are owned by it.
  CHECK(mainDialog.Create(kIddMain));
  mainDialog.ShowWindow(SW_SHOW);
  theApp.m_pMainWnd = &mainDialog;

  {
    FormDialog form;
    form.script = ExchangeAndEsc;
    CHECK(form.DoModal() == IDCANCEL);
    CHECK(form.cancels == 1);
    CHECK(form.filtered == 3);
    CHECK(form.ownerWhileRunning == mainDialog.m_hWnd);
    CHECK(form.ownerDisabledWhileRunning);
    // Ending the dialog must re-enable the owner it disabled.
    CHECK(mainDialog.IsWindowEnabled());
    CHECK(form.m_hWnd == nullptr);
    CHECK(form.m_btn.m_hWnd == nullptr);
  }
  {
    FormDialog form;
    form.script = EndWith42;
    CHECK(form.DoModal() == 42);
    CHECK(mainDialog.IsWindowEnabled());
  }
  {
    FormDialog form;
    form.script = QuitWhileModal;
    CHECK(form.DoModal() == -1);
    MSG msg;
    CHECK(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.wParam == 5);
    CHECK(mainDialog.IsWindowEnabled());
  }
  {
    // With a disabled owner the dialog must not enable it afterwards.
    mainDialog.EnableWindow(FALSE);
    FormDialog form;
    form.script = EndWith42;
    CHECK(form.DoModal() == 42);
    CHECK(!mainDialog.IsWindowEnabled());
    mainDialog.EnableWindow(TRUE);
  }
  theApp.m_pMainWnd = nullptr;
  mainDialog.DestroyWindow();
}

// ---- window life and input messages

BOOL CALLBACK CancelDialogWindow(HWND window, LPARAM) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  // Posts IDCANCEL to every window of the dialog class "#32770" on this thread; returning TRUE
  // keeps the enumeration going.
  if (std::string(name) == "#32770") PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// A thread timer callback: it runs inside whichever modal loop is pumping, here the print dialog's
// own.
void CALLBACK CancelAnyDialog(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), CancelDialogWindow, 0);
}

class EventsWindow : public CWnd {
 public:
  bool failCreate = false;
  std::string events;
  CPoint lastPoint;
  UINT lastKeys = 0;
  int timers = 0;
  int OnCreate(LPCREATESTRUCTW) {
    events += "create;";
    // Returning -1 must fail CreateEx and leave m_hWnd null; events only has to start with
    // "create;", since later events may follow.
    return failCreate ? -1 : 0;
  }
  void OnTimer(UINT_PTR id) {
    if (id == 7) ++timers;
  }
  // The point must be read signed: a low word packed from -3 has to come back as x == -3.
  void OnLButtonDown(UINT keys, CPoint point) {
    lastKeys = keys;
    lastPoint = point;
  }
  void OnDestroy() {
    events += "destroy;";
    Default();
  }
  void OnNcDestroy() {
    // The test expects "bound", so the object must still be mapped when WM_NCDESTROY arrives and
    // be unmapped only after it.
    events += FromHandlePermanent(m_hWnd) == this ? "ncdestroy bound;" : "ncdestroy unbound;";
    Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EventsWindow, CWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

void TestLifeAndInput() {
  {
    EventsWindow refused;
    refused.failCreate = true;
    CHECK(!refused.CreateEx(0, u"FwTestPlain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CHECK(refused.m_hWnd == nullptr);
    CHECK(refused.events.starts_with("create;"));
  }
  EventsWindow window;
  CHECK(window.CreateEx(0, u"FwTestPlain", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-3), 7));
  CHECK(window.lastPoint.x == -3 && window.lastPoint.y == 7 && window.lastKeys == MK_LBUTTON);
  // A 1 ms timer; the loop waits up to 5000 ms for two ticks and stops on WM_QUIT or an error from
  // GetMessageW.
  window.SetTimer(7, 1);
  const DWORD start = GetTickCount();
  MSG msg;
  // Unsigned subtraction of tick counts stays correct across a GetTickCount wraparound.
  while (window.timers < 2 && GetTickCount() - start < 5000) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    DispatchMessageW(&msg);
  }
  window.KillTimer(7);
  CHECK(window.timers >= 2);
  window.DestroyWindow();
  CHECK(window.events == "create;destroy;ncdestroy bound;");
  CHECK(window.m_hWnd == nullptr);

  // The print dialog cancelled from inside its own loop.
  CPrintDialog print(FALSE, PD_RETURNDC | PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE);
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, CancelAnyDialog);
  CHECK(print.DoModal() == IDCANCEL);
  KillTimer(nullptr, timer);
  // A cancelled dialog must give no printer DC, though PD_RETURNDC asked for one.
  CHECK(print.GetPrinterDC() == nullptr);
}

// ---- files

std::u16string g_chosenFile;

BOOL CALLBACK FillFileDialog(HWND window, LPARAM) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  // Returning TRUE skips windows other than dialogs and keeps enumerating.
  if (std::string(name) != "#32770") return TRUE;
  SetDlgItemTextW(window, 1148, reinterpret_cast<LPCWSTR>(g_chosenFile.c_str()));
  SetDlgItemTextW(window, 1152, reinterpret_cast<LPCWSTR>(g_chosenFile.c_str()));
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  // Returning FALSE stops the enumeration after the first dialog has been filled and confirmed.
  return FALSE;
}

void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), FillFileDialog, 0);
}

std::string TempFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  // The process id keeps concurrent runs apart; the trailing backslash lets file names be
  // appended, and a folder left over from an earlier run is reused.
  std::string folder = std::string(base) + "fwtest" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

void TestFiles() {
  const std::string folder = TempFolder();
  const std::string path = folder + "one.lan";
  {
    CFile file;
    CHECK(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    CHECK(file.Write("hello", 5));
  }
  {
    CFile file;
    CHECK(file.Open(path.c_str(), CFile::modeRead));
    // A second reader opened while the first holds the file checks that reads share it.
    CFile second;  // readers share the file
    CHECK(second.Open(path.c_str(), CFile::modeRead));
    CHECK(file.GetLength() == 5);
    char buffer[8] = {};
    // The buffer is zeroed and longer than the five bytes, so it stays terminated for the string
    // compare.
    CHECK(file.Read(buffer, sizeof buffer) == 5);
    CHECK(std::string(buffer) == "hello");
  }
  CFile missing;
  CHECK(!missing.Open((folder + "missing").c_str(), CFile::modeRead));

  CFile other;
  other.Open((folder + "two.lan").c_str(), CFile::modeCreate | CFile::modeWrite);
  other.Close();
  // One more empty file and one directory, so the search must report two files and one directory
  // besides the dot entries.
  CreateDirectoryA((folder + "sub.lan").c_str(), nullptr);
  CFileFind find;
  std::string files;
  int directories = 0;
  BOOL more = find.FindFile((folder + "*").c_str());
  while (more) {
    // FindNextFile moves to the next entry and returns whether another follows, so the last entry
    // is still handled when it returns FALSE.
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    if (find.IsDirectory()) {
      ++directories;
    } else {
      files += std::string(find.GetFileName()) + ";";
      CHECK(find.GetFilePath() == (folder + std::string(find.GetFileName())).c_str());
    }
  }
  CHECK(directories == 1);
  // Enumeration order is not fixed, so either order is accepted.
  CHECK(files == "one.lan;two.lan;" || files == "two.lan;one.lan;");
  CFileFind none;
  // With no match both FindFile and a following FindNextFile must fail.
  CHECK(!none.FindFile((folder + "*.xyz").c_str()));
  CHECK(!none.FindNextFile());

  // The save dialog, answered by a timer inside its own loop, with a name the process code
  // page cannot spell: it comes back whole.
  g_chosenFile = std::u16string(folder.begin(), folder.end()) + u"Итог 文件.xml";
  // A save dialog (FALSE) with default extension xml; the filter's parts are separated by '|' and
  // end with "||".
  CFileDialog dialog(FALSE, u"xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"XML file (*.xml)|*.xml||");
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, AnswerFileDialog);
  CHECK(dialog.DoModal() == IDOK);
  KillTimer(nullptr, timer);
  // The name holds Cyrillic and CJK characters and must come back unchanged.
  CHECK(dialog.GetPathName() == g_chosenFile);

  // Files go first, since RemoveDirectoryA needs an empty folder.
  DeleteFileA(path.c_str());
  DeleteFileA((folder + "two.lan").c_str());
  RemoveDirectoryA((folder + "sub.lan").c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main() {
  // Registered first, as TestMessageTables and TestLifeAndInput create windows of this class.
  test_support::RegisterPlainWindowClass(u"FwTestPlain");
  TestMessageTables();
  TestSubclassAndDefault();
  TestDialogs();
  TestFiles();
  TestLifeAndInput();
  return wine_check::Finish("framework_test");
}
