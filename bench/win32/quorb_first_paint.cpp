// Quorb.exe as it starts, ending once its picture box, which holds every picture, has been painted.
#include <windows.h>

#include "first_paint.h"
#include "forms/runtime.h"
#include "main_window/main_form.h"

namespace {

LRESULT CALLBACK afterMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_PAINT) {
    wchar_t name[32] = {};
    GetClassNameW(sent->hwnd, name, 32);
    if (lstrcmpW(name, L"QuorbPictureBox") == 0) reportFirstPaint();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int main() {
  forms::initialize();
  SetWindowsHookExW(WH_CALLWNDPROCRET, afterMessage, nullptr, GetCurrentThreadId());
  forms::start<Main>();
  return forms::runEventLoop();
}
