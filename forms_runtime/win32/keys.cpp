// The keys the program may take from the focused control before the window system's own handling:
// Return, the context-menu key and Shift+F10.
#include "native.h"

#include <commctrl.h>

#include <optional>

#include "forms/events.h"

namespace forms::win32 {

namespace {

// The key the program took, until it is released. Left to the window procedures, the context-menu key's
// release opens an edit box's own menu and F10's enters the system's menu mode; and a key held down
// repeats, where one press of a key, like one press of a button, is one consultation.
WPARAM held = 0;

std::optional<events::Key> keyOf(const MSG& message) {
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return std::nullopt;
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) return events::Key::Return;
  if (message.message == WM_KEYDOWN && message.wParam == VK_APPS) return events::Key::ContextMenu;
  // F10 without Alt still comes as a system key.
  if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
    return events::Key::ContextMenu;
  }
  return std::nullopt;
}

}  // namespace

bool takeKey(const MSG& message) {
  const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  if (held != 0 && message.wParam == held && (up || (down && (message.lParam & (1 << 30)) != 0))) {
    if (up) held = 0;
    return true;
  }
  if (!down) return false;
  held = 0;
  const std::optional<events::Key> key = keyOf(message);
  if (!key || message.hwnd == nullptr || message.hwnd != GetFocus()) return false;
  Control* control = controlOf(message.hwnd);
  // Only the kinds that raise KeyDown take a key; the others, a form among them, leave it to the window.
  if (control == nullptr || !events::keyDown(*control, *key)) return false;
  held = message.wParam;
  return true;
}

// A context menu asked for from the keyboard by other means (lParam -1, -1): the program's, where it
// takes the key, and never the edit box's. A right press still gives the edit box its own menu.
LRESULT CALLBACK textBoxKeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (message == WM_CONTEXTMENU && lParam == -1) {
    if (Control* control = controlOf(hwnd); control != nullptr && events::keyDown(*control, events::Key::ContextMenu)) {
      return 0;
    }
  } else if (message == WM_NCDESTROY) {
    forgetLiveRegion(hwnd);
    RemoveWindowSubclass(hwnd, textBoxKeysProc, id);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace forms::win32
