// Test drivers for Win32: presses are real window messages to the window under the pixel, and modal
// menus and message boxes are answered from inside their own message loops by a timer.
#include "forms/testing.h"

#include <optional>
#include <string>
#include <vector>

#include "../testing/drivers.h"
#include "forms/internal.h"
#include "forms/runtime.h"
#include "modal_shown.h"
#include "native.h"

namespace forms::testing {

namespace {

struct Answers {
  UINT_PTR timer = 0;
  HWND owner = nullptr;
  HMENU menu = nullptr;
  std::optional<MenuSeen::Pixel> menuAt;
  int menuAnswer = -1;
  bool fatalReport = false;
};

Answers& answers() {
  static Answers instance;
  return instance;
}

void stopTimer() {
  if (answers().timer != 0) KillTimer(nullptr, answers().timer);
  answers().timer = 0;
}

std::string menuItemText(HMENU menu, UINT position) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return win32::utf8(text);
}

// Runs inside TrackPopupMenu's loop, once the menu has taken what was queued before it: records what it
// shows and which item is current (a menu opened from a key has its first item current), then keys walk
// to the answer's item and choose it, or the menu ends.
void CALLBACK answerMenuNow(HWND, UINT, UINT_PTR, DWORD) {
  stopTimer();
  HMENU menu = answers().menu;
  std::vector<std::string> items;
  int current = -1;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    items.push_back(menuItemText(menu, static_cast<UINT>(i)));
    if ((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0) current = i;
  }
  drivers::recordMenu(std::move(items), answers().menuAt, current);
  drivers::runDuringModal();
  const int item = answers().menuAnswer;
  if (item < 0 || !IsWindow(answers().owner)) {
    EndMenu();
    return;
  }
  const bool down = item >= current;
  for (int step = current; step != item; step += down ? 1 : -1) {
    PostMessageW(answers().owner, WM_KEYDOWN, down ? VK_DOWN : VK_UP, 0);
  }
  PostMessageW(answers().owner, WM_KEYDOWN, VK_RETURN, 0);
}

void CALLBACK dismissMenuNow(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EndMenu();
}

BOOL CALLBACK findDialog(HWND hwnd, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  if (std::wstring_view(name) == L"#32770" && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

std::wstring windowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// What a message box shows, read from its window: the longest static text, its buttons and any icon.
struct BoxContents {
  std::wstring text;
  int buttons = 0;
  bool icon = false;
};

BOOL CALLBACK readBoxChild(HWND child, LPARAM into) {
  auto& contents = *reinterpret_cast<BoxContents*>(into);
  if (!IsWindowVisible(child)) return TRUE;
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  const std::wstring_view kind(name);
  if (kind == L"Button") ++contents.buttons;
  if (kind == L"Static") {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON) {
      contents.icon = contents.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else if (const std::wstring text = windowText(child); text.size() > contents.text.size()) {
      contents.text = text;
    }
  }
  return TRUE;
}

// Runs inside MessageBoxW's loop: closes the box the way the queued answer says, through the box's own
// dialog handling (OK clicked, Escape pressed on its focused button, the frame's close command).
void CALLBACK answerMessageBoxNow(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;  // not up yet: the timer comes again
  stopTimer();
  BoxClosed how = BoxClosed::ByFrame;
  if (!answers().fatalReport) {
    BoxContents contents;
    EnumChildWindows(box, readBoxChild, reinterpret_cast<LPARAM>(&contents));
    const bool plain = contents.buttons == 1 && GetDlgItem(box, IDOK) != nullptr && !contents.icon;
    drivers::recordMessageBox(win32::utf8(contents.text), win32::utf8(windowText(box)), plain ? 0 : -1);
    how = drivers::takeMessageBoxAnswer().value_or(BoxClosed::ByFrame);
  }
  drivers::runDuringModal();
  HWND ok = GetDlgItem(box, IDOK);
  switch (how) {
    case BoxClosed::ByOk:
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
      break;
    case BoxClosed::ByEscape:
      PostMessageW(ok != nullptr ? ok : box, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(ok != nullptr ? ok : box, WM_KEYUP, VK_ESCAPE, MAKELPARAM(1, KF_REPEAT | KF_UP));
      break;
    case BoxClosed::ByFrame: PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); break;
  }
}

}  // namespace

namespace drivers {

// Menus and boxes are answered from inside their loops by a timer, which their loops dispatch.
void onHook(internal::HookPoint point, internal::HookSubject subject) {
  if (point == internal::HookPoint::MoveApplied || point == internal::HookPoint::FrameHeld) return;
  stopTimer();
  Answers& state = answers();
  state.fatalReport = point == internal::HookPoint::FatalReportShown;
  TIMERPROC answer = answerMessageBoxNow;
  if (point == internal::HookPoint::MenuShown) {
    const auto& shown = *subject.menu;
    state.owner = shown.owner;
    state.menu = shown.menu;
    state.menuAt.reset();
    if (shown.at != nullptr) state.menuAt = MenuSeen::Pixel{shown.at->x, shown.at->y};
    state.menuAnswer = drivers::takeMenuAnswer();
    answer = answerMenuNow;
  } else {
    state.owner = subject.box->owner;
  }
  state.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, answer);
  if (state.timer == 0) win32::fail("SetTimer (test answer)");
}

}  // namespace drivers

namespace {

struct ButtonMessages {
  UINT down, doubleClick, up;
  WPARAM keys;
};

ButtonMessages messagesFor(std::int16_t button) {
  switch (button) {
    case vbLeftButton: return {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, MK_LBUTTON};
    case vbRightButton: return {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP, MK_RBUTTON};
    default: return {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP, MK_MBUTTON};
  }
}

}  // namespace

// Down and up at a pixel of the form's client area, sent to the deepest visible window there, as the
// window system routes a real press. Nothing arrives where a window on the way is disabled.

void drivers::deliverPress(Form& form, int x, int y, std::int16_t button, std::int16_t shift,
                           bool secondOfDoubleClick) {
  if (form.native() == nullptr || !IsWindowVisible(form.native()->hwnd)) return;
  HWND root = form.native()->hwnd;
  const win32::Scale scale{form.native()->dpi};
  RECT client;
  GetClientRect(root, &client);
  POINT at{scale.toDevice(x), scale.toDevice(y)};
  if (!PtInRect(&client, at)) return;
  HWND target = root;
  for (;;) {
    HWND child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE);
    if (child == nullptr || child == target) break;
    MapWindowPoints(target, child, &at, 1);
    target = child;
  }
  for (HWND window = target; window != nullptr; window = window == root ? nullptr : GetParent(window)) {
    if (!IsWindowEnabled(window)) return;
  }
  POINT screen = at;
  ClientToScreen(target, &screen);
  SetCursorPos(screen.x, screen.y);
  const ButtonMessages messages = messagesFor(button);
  const LPARAM where = MAKELPARAM(at.x, at.y);
  WPARAM keys = messages.keys;
  if ((shift & vbShiftMask) != 0) keys |= MK_SHIFT;
  if ((shift & vbCtrlMask) != 0) keys |= MK_CONTROL;
  // Alt is not in a press's message: the window reads it from the keyboard state.
  BYTE keyboard[256] = {};
  const bool alt = (shift & vbAltMask) != 0;
  if (alt) {
    GetKeyboardState(keyboard);
    keyboard[VK_MENU] |= 0x80;
    SetKeyboardState(keyboard);
  }
  SendMessageW(target, secondOfDoubleClick ? messages.doubleClick : messages.down, keys, where);
  if (IsWindow(target)) {
    // A right release may open the platform's own menu, an edit box's: dismissed again from inside its
    // loop. The program's menu opens on the press and is answered from the queue, before this timer exists.
    const UINT_PTR dismiss = button == vbRightButton ? SetTimer(nullptr, 0, USER_TIMER_MINIMUM, dismissMenuNow) : 0;
    SendMessageW(target, messages.up, keys & ~messages.keys, where);
    if (dismiss != 0) KillTimer(nullptr, dismiss);
  }
  if (alt) {
    keyboard[VK_MENU] &= 0x7F;
    SetKeyboardState(keyboard);
  }
}

void type(TextBox& box, std::string_view text) {
  if (box.native() == nullptr || !box.form().Enabled()) return;
  box.SetFocus();
  for (wchar_t unit : win32::wide(text)) SendMessageW(box.native()->hwnd, WM_CHAR, unit, 1);
}

// Down and up as the keyboard sends them to the focused window, each handled as the event loop handles
// it; Shift is held in the keyboard state for Shift+F10, where the program reads it.
void pressKey(Form& form, Keystroke key) {
  drivers::installHook();
  if (form.native() == nullptr) return;
  HWND root = form.native()->hwnd;
  HWND focus = GetFocus();
  if (!IsWindowVisible(root) || !IsWindowEnabled(root) || focus == nullptr || GetAncestor(focus, GA_ROOT) != root) {
    return;
  }
  struct Stroke {
    WPARAM key;
    UINT down, up;
    LPARAM scan;  // the scan code and extended-key flag of lParam
  };
  const Stroke stroke = key == Keystroke::Return    ? Stroke{VK_RETURN, WM_KEYDOWN, WM_KEYUP, 0x001C0001}
                        : key == Keystroke::MenuKey ? Stroke{VK_APPS, WM_KEYDOWN, WM_KEYUP, 0x015D0001}
                                                    : Stroke{VK_F10, WM_SYSKEYDOWN, WM_SYSKEYUP, 0x00440001};
  BYTE keyboard[256] = {};
  const bool shift = key == Keystroke::ShiftF10;
  if (shift) {
    GetKeyboardState(keyboard);
    keyboard[VK_SHIFT] |= 0x80;
    SetKeyboardState(keyboard);
  }
  const DWORD time = static_cast<DWORD>(GetMessageTime());
  win32::handleMessage(MSG{focus, stroke.down, stroke.key, stroke.scan, time, {}});
  // The program may have moved the focus meanwhile; the release goes where the key now is.
  if (HWND now = GetFocus(); now != nullptr) {
    win32::handleMessage(MSG{now, stroke.up, stroke.key, stroke.scan | static_cast<LPARAM>(0xC0000000), time, {}});
  }
  if (shift) {
    keyboard[VK_SHIFT] &= 0x7F;
    SetKeyboardState(keyboard);
  }
}

void closeByFrame(Form& form) {
  drivers::installHook();
  if (form.native() != nullptr && IsWindowVisible(form.native()->hwnd)) {
    SendMessageW(form.native()->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

PixelRect clientArea(const Form& form) {
  HWND hwnd = form.native()->hwnd;
  RECT client;
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const win32::Scale scale{form.native()->dpi};
  return {scale.toLogical(origin.x), scale.toLogical(origin.y), scale.toLogical(client.right),
          scale.toLogical(client.bottom)};
}

bool visible(const Form& form) { return form.native() != nullptr && IsWindowVisible(form.native()->hwnd); }
bool nativeEnabled(const Form& form) { return form.native() != nullptr && IsWindowEnabled(form.native()->hwnd); }

// Handles what is queued; the end of the program posts WM_QUIT, which a test run ignores.
void settle() {
  for (int round = 0; round < 3; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void reset() {
  drivers::installHook();
  internal::discardAllForms();
  stopTimer();
  answers() = Answers{};
  drivers::clear();
  settle();
}

}  // namespace forms::testing
