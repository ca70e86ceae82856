// Start-up, the message loop and the end of the program; failures of Win32 calls and the dpi of windows.
#include "native.h"

#include <commctrl.h>

#include <vector>

#include "forms/fatal.h"

namespace forms::win32 {

State& state() {
  static State instance;
  return instance;
}

void fail(std::string_view step) {
  const DWORD error = GetLastError();
  wchar_t* reason = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
  // The reason's own conversion could fail too: then it comes back here, and the number is given instead.
  static bool converting = false;
  std::string text = "error " + std::to_string(error);
  if (length > 0 && !converting) {
    converting = true;
    text = utf8({reason, length});
    converting = false;
  }
  LocalFree(reason);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
  fatal(std::string(step) + ": " + text);
}

// GetDpiForWindow exists from Windows 10 1607 on; older systems have one dpi for the whole screen.
int dpiOf(HWND hwnd) {
  static auto* const getDpiForWindow = systemProcedure<UINT WINAPI(HWND)>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow != nullptr && hwnd != nullptr) {
    const UINT dpi = getDpiForWindow(hwnd);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

Scale scaleOf(const Control& control) {
  const Form& form = control.form();
  return {form.native() != nullptr ? form.native()->dpi : 96};
}

// Tab and Shift+Tab walk the focusable controls of the whole form in tab-index order, as the layout numbers
// them. The dialog manager would walk the windows' order instead, which is their stacking.
bool tabToNextControl(const MSG& message, Form& form) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  const std::vector<Control*> order = form.tabOrder();
  const std::size_t count = order.size();
  const bool backwards = GetKeyState(VK_SHIFT) < 0;
  const Control* focused = controlOf(GetFocus());
  std::size_t at = backwards ? 0 : count - 1;  // with no control focused, Tab goes to the first, Shift+Tab the last
  for (std::size_t i = 0; i < count; ++i) {
    if (order[i] == focused) at = i;
  }
  for (std::size_t step = 1; step <= count; ++step) {
    Control& next = *order[(backwards ? at + count - step : at + step) % count];
    if (IsWindowVisible(next.native()->hwnd) && IsWindowEnabled(next.native()->hwnd)) {
      backend::setFocus(next);
      break;
    }
  }
  return true;
}

void handleMessage(const MSG& message) {
  // Within a form the program's keys come first; then the keyboard works as in a dialog: Enter and
  // Space press the focused button.
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (Form* form = formOf(root)) {
    if (takeKey(message)) return;
    if (tabToNextControl(message, *form)) return;
    if (IsDialogMessageW(root, const_cast<MSG*>(&message))) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace forms::win32

namespace forms::backend {

void initialize() {
  auto& state = win32::state();
  if (state.instance != nullptr) return;
  state.instance = GetModuleHandleW(nullptr);
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&controls)) win32::fail("InitCommonControlsEx");
  win32::registerContainerClasses();
}

int runEventLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) win32::fail("GetMessageW");
    if (got == 0) return 0;
    win32::handleMessage(message);
  }
}

void quit() { PostQuitMessage(0); }

}  // namespace forms::backend
