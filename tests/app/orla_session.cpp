/*
 * Implements the session that drives ORLA from the test process. The constructor starts the
 * program and polls top-level windows for the one that carries ORLA's property; after that, every
 * query and action goes through that dialog's controls by id. Clicks and commands are sent with
 * SendMessageCallbackW and counted in unhandled_, and the callbacks that lower the count run only
 * when this thread looks at its queue, which WaitUntil does on each round. WaitUntil also closes
 * one message box per round and records its text, so waiting and collecting messages happen
 * together. A small PNG writer at the end saves what a window shows on screen.
 */
#include "orla_session.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "resource.h"

namespace orla::test {
namespace {

// Name of the window property that marks ORLA's main dialog; FindOrlaDialog only checks that it is
// set, never its value.
constexpr char kDialogProperty[] = "ZOZORERADADEDURE";

// Filled by CollectTopLevel during EnumWindows: the process to match, and the top-level windows it
// owns in enumeration order.
struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

// Keeps the windows whose owning process matches; returning TRUE lets the enumeration visit every
// top-level window.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId) search->found.push_back(window);
  return TRUE;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Asks with WM_GETTEXT in UTF-16, so characters outside the process code page survive; the zeroed
// buffer keeps the result terminated when the control has no text.
std::u16string WindowTextW(HWND window) {
  char16_t text[4096] = {};
  SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return text;
}

// A window's text in UTF-8: every character it shows, whatever the code page holds.
std::string WindowTextUtf8(HWND window) {
  const std::u16string text = WindowTextW(window);
  char utf8[4096 * 3] = {};
  // With -1 as the length the terminating null is converted too. Each UTF-16 unit needs at most
  // three UTF-8 bytes, which is why the buffer is three times the wide one.
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text.c_str()), -1, utf8, sizeof utf8, nullptr, nullptr);
  return utf8;
}

}  // namespace

// Takes the first window of the process, in enumeration order, that carries the property; it is
// null while none does yet, which the constructor's polling relies on.
HWND FindOrlaDialog(DWORD processId) {
  WindowSearch search{processId, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  for (HWND window : search.found) {
    if (GetPropA(window, kDialogProperty) != nullptr) return window;
  }
  return nullptr;
}

// WINEDEBUG is changed in this process only around CreateProcessA, because the child takes the
// environment at creation. Afterwards the earlier value is restored, or the variable is removed
// when there was none.
OrlaSession::OrlaSession(const std::string& program, const std::string& wineDebug) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  char previousDebug[256] = {};
  const bool hadDebug = GetEnvironmentVariableA("WINEDEBUG", previousDebug, sizeof previousDebug) > 0;
  if (!wineDebug.empty()) SetEnvironmentVariableA("WINEDEBUG", wineDebug.c_str());
  // The path is quoted so that a program path with spaces stays one argument.
  std::string command = "\"" + program + "\"";
  const BOOL created =
      CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
  if (!wineDebug.empty()) SetEnvironmentVariableA("WINEDEBUG", hadDebug ? previousDebug : nullptr);
  if (!created) {
    std::printf("cannot start %s (error %lu)\n", program.c_str(), static_cast<unsigned long>(GetLastError()));
    return;
  }
  // Polls up to 300 times at 100 ms, about 30 seconds; if dialog_ stays null, started() is false
  // and callers skip the session.
  for (int i = 0; i < 300 && dialog_ == nullptr; ++i) {
    dialog_ = FindOrlaDialog(process_.dwProcessId);
    if (dialog_ == nullptr) Sleep(100);
  }
  // The dialog carries the property from its initialisation on; it shows after that.
  if (dialog_ != nullptr) WaitUntil([this] { return IsWindowVisible(dialog_) && IsWindowEnabled(dialog_); }, 30000);
}

// Ends a program that is still running: first the normal Close, then TerminateProcess with code 1
// if it has not exited after Close's wait. The handles are closed whenever the process was
// created.
OrlaSession::~OrlaSession() {
  if (process_.hProcess != nullptr) {
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      Close();
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
}

std::u16string OrlaSession::Text(int id) const { return WindowTextW(Control(id)); }

// Focus is kept per thread, so it is read from the GUI thread that owns the dialog rather than
// from this process's own focus.
HWND OrlaSession::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The ANSI form converts through the code page, so characters the code page cannot spell are not
// kept; it suits plain texts such as the page field.
std::string OrlaSession::TextA(int id) const {
  char text[4096] = {};
  SendMessageA(Control(id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Runs on this thread once the target's handler has returned and this thread checks its queue. The
// session pointer is the callback data from SendCounted, so the session must outlive every pending
// send.
void CALLBACK OrlaSession::Handled(HWND, UINT, ULONG_PTR session, LRESULT) {
  --reinterpret_cast<OrlaSession*>(session)->unhandled_;
}

// The count rises only when the send is accepted, so a failed send never leaves WaitUntilIdle
// waiting for a callback that cannot come.
void OrlaSession::SendCounted(HWND window, UINT message, WPARAM wParam) {
  if (SendMessageCallbackW(window, message, wParam, 0, Handled, reinterpret_cast<ULONG_PTR>(this))) {
    ++unhandled_;
  } else {
    std::printf("cannot send message %u (error %lu)\n", message, static_cast<unsigned long>(GetLastError()));
  }
}

// BM_CLICK makes the button send its own BN_CLICKED to the dialog, as a mouse click would.
void OrlaSession::Click(int id) { SendCounted(Control(id), BM_CLICK, 0); }

void OrlaSession::Type(int id, const std::string& text) const {
  SendMessageA(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// WM_SETTEXT is sent rather than posted, so the edit's change notification to its parent has been
// handled by the time this returns.
void OrlaSession::Type(int id, const std::u16string& text) const {
  SendMessageW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The key messages are posted, as the keyboard would queue them. The lParam values give a repeat
// count of 1, and on the key-up also set the previous-state and transition bits.
void OrlaSession::PressEnter(int id) const {
  HWND control = Control(id);
  PostMessageW(control, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(control, WM_KEYUP, VK_RETURN, 0xC0000001);
  WaitUntilPostedTaken();
}

bool OrlaSession::WaitUntilPostedTaken(int timeoutMs) const {
  // Posted messages are taken in order, so a marker posted now is taken after them. The
  // marker is the page field's modified flag, which the program never looks at: cleared at
  // once, set by the posted message.
  HWND marker = Control(IDC_EDIT_PAGE);
  SendMessageW(marker, EM_SETMODIFY, FALSE, 0);
  PostMessageW(marker, EM_SETMODIFY, TRUE, 0);
  // Polls every 10 ms, so the default 20000 ms allows up to 2000 checks.
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (SendMessageW(marker, EM_GETMODIFY, 0, 0) != 0) return true;
    Sleep(10);
  }
  return false;
}

std::vector<HWND> OrlaSession::TopLevelWindows() const {
  WindowSearch search{process_.dwProcessId, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND OrlaSession::ProgressWindow() const {
  for (HWND window : TopLevelWindows()) {
    if (ClassOf(window) == "OrlaProgressWnd") return window;
  }
  return nullptr;
}

// Handles at most one box per call, so WaitUntil polls again and closes boxes that open one after
// another. The text is recorded before OK is posted, and the wait afterwards lasts at most about
// two seconds.
bool OrlaSession::CloseOneMessageBox() {
  for (HWND window : TopLevelWindows()) {
    // #32770 is the system dialog class, which the main dialog also has, so the main dialog is
    // excluded by its handle.
    if (window == dialog_ || ClassOf(window) != "#32770" || !IsWindowVisible(window)) continue;
    // A message box's text is its static control 0xFFFF.
    HWND text = GetDlgItem(window, 0xFFFF);
    if (text == nullptr) continue;
    messages_.push_back(WindowTextUtf8(text));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    for (int i = 0; i < 100 && IsWindow(window) && IsWindowVisible(window); ++i) Sleep(20);
    return true;
  }
  return false;
}

bool OrlaSession::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    // Runs Handled for every handler that has returned since.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // Once the process has ended, every wait fails at once instead of running to its timeout.
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_TIMEOUT) return false;
    // After closing a box the loop starts the next round without testing the condition, so the
    // condition is only judged on a round with no box left. That round still counts 20 ms toward
    // the timeout.
    if (CloseOneMessageBox()) continue;
    if (condition()) return true;
    Sleep(20);
  }
  return false;
}

// Idle requires all three at once: every counted send answered, no OrlaProgressWnd window, and the
// dialog enabled.
bool OrlaSession::WaitUntilIdle(int timeoutMs) {
  return WaitUntil(
      [this] { return unhandled_ == 0 && ProgressWindow() == nullptr && IsWindowEnabled(dialog_); }, timeoutMs);
}

// Swapping hands over the recorded texts and leaves the list empty for the next step.
std::vector<std::string> OrlaSession::TakeMessages() {
  std::vector<std::string> out;
  out.swap(messages_);
  return out;
}

// IDCANCEL is posted so the dialog closes through its own handler. The exit code is returned only
// if the process ends within 15 seconds; otherwise, or when it never started, the result is -1.
int OrlaSession::Close() {
  if (process_.hProcess == nullptr) return -1;
  if (dialog_ != nullptr && IsWindow(dialog_)) PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  if (WaitForSingleObject(process_.hProcess, 15000) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return static_cast<int>(code);
}

// Sent the way a menu sends it, with notification code 0 and no control handle, and counted like a
// click.
void OrlaSession::Command(int id) { SendCounted(dialog_, WM_COMMAND, MAKEWPARAM(id, 0)); }

HWND OrlaSession::FindDialogWith(int controlId) const {
  for (HWND window : TopLevelWindows()) {
    if (window == dialog_ || ClassOf(window) != "#32770" || !IsWindowVisible(window)) continue;
    if (GetDlgItem(window, controlId) != nullptr) return window;
  }
  return nullptr;
}

HWND OrlaSession::WaitForDialogWith(int controlId, int timeoutMs) const {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (HWND window = FindDialogWith(controlId)) return window;
    Sleep(20);
  }
  return nullptr;
}

// Takes only a box that has both the text static and the requested button, so asking for IDYES
// passes over an OK-only box. Polls every 50 ms, and reads the text before posting the button
// because the box is gone afterwards.
std::string OrlaSession::AnswerMessageBox(int button, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    for (HWND window : TopLevelWindows()) {
      if (window == dialog_ || ClassOf(window) != "#32770" || !IsWindowVisible(window)) continue;
      HWND text = GetDlgItem(window, 0xFFFF);
      if (text == nullptr || GetDlgItem(window, button) == nullptr) continue;
      const std::string shown = WindowTextUtf8(text);
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      WaitUntilClosed(window, 5000);
      return shown;
    }
    Sleep(50);
  }
  return "<no message box>";
}

bool OrlaSession::MenuOpen() const {
  for (HWND window : TopLevelWindows()) {
    // #32768 is the system class of popup menus.
    if (ClassOf(window) == "#32768" && IsWindowVisible(window)) return true;
  }
  return false;
}

bool OrlaSession::WaitForMenu(bool open, int timeoutMs) const {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (MenuOpen() == open) return true;
    Sleep(20);
  }
  return false;
}

bool OrlaSession::WaitUntilClosed(HWND window, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    // A hidden window also counts as closed, so a dialog that hides before it is destroyed ends
    // the wait.
    if (!IsWindow(window) || !IsWindowVisible(window)) return true;
    Sleep(20);
  }
  return false;
}

namespace {

// PNG stores integers most significant byte first; for example, 640 is written as 00 00 02 80.
void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A chunk is its data length, the four type letters, the data, then a CRC-32 computed over the
// type and data but not the length.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBig32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

// Copies the window's rectangle from the screen into a 32-bit DIB, so anything overlapping it on
// screen is copied too, then writes the result as an unfiltered RGB PNG.
bool SaveWindowPng(HWND window, const std::string& unixPath) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the top row, the order PNG expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // Ensures BitBlt has finished writing the pixels before they are read through bits.
  GdiFlush();
  std::string raw;
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    // Each PNG row begins with filter type 0, meaning no filter. The DIB holds each pixel as B, G,
    // R and an unused byte, hence the reordering to R, G, B.
    raw.push_back('\0');
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
      raw.push_back(static_cast<char>(p[2]));
      raw.push_back(static_cast<char>(p[1]));
      raw.push_back(static_cast<char>(p[0]));
    }
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  // compressBound gives the worst-case size so compress cannot run out of room; packedSize then
  // holds the real length.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
               raw.size()) != Z_OK)
    return false;
  packed.resize(packedSize);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  // IEND carries no data, so only its length, type and CRC are written.
  PutChunk(png, "IEND", "");
  // Binary mode keeps the CR and LF bytes of the signature as they are.
  std::FILE* file = std::fopen(unixPath.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  std::fclose(file);
  return ok;
}

}  // namespace orla::test
