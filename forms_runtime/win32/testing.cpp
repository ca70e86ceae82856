// Test drivers for Win32: presses are real window messages to the window under the pixel, and modal
// menus and message boxes are answered from inside their own message loops by a timer.
#include "forms/testing.h"

#include <deque>

#include "forms/internal.h"
#include "forms/runtime.h"
#include "win32.h"

namespace forms::testing {

namespace {

struct Answers {
  std::deque<int> menu;
  std::deque<BoxClosed> messageBoxes;
  UINT_PTR timer = 0;
  HWND owner = nullptr;
};

Answers& answers() {
  static Answers instance;
  return instance;
}

void stopTimer() {
  if (answers().timer != 0) KillTimer(nullptr, answers().timer);
  answers().timer = 0;
}

// Runs inside TrackPopupMenu's loop: keys walk down to the item and choose it, or the menu ends.
void CALLBACK answerMenuNow(HWND, UINT, UINT_PTR, DWORD) {
  stopTimer();
  auto& queue = answers().menu;
  const int item = queue.empty() ? -1 : queue.front();
  if (!queue.empty()) queue.pop_front();
  if (item < 0) {
    EndMenu();
    return;
  }
  for (int step = 0; step <= item; ++step) PostMessageW(answers().owner, WM_KEYDOWN, VK_DOWN, 0);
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

// Runs inside MessageBoxW's loop: closes the box the way the queued answer says, through the box's own
// dialog handling (OK clicked, Escape pressed on its focused button, the frame's close command).
void CALLBACK answerMessageBoxNow(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;  // not up yet: the timer comes again
  stopTimer();
  auto& queue = answers().messageBoxes;
  const BoxClosed how = queue.empty() ? BoxClosed::ByFrame : queue.front();
  if (!queue.empty()) queue.pop_front();
  HWND ok = GetDlgItem(box, IDOK);
  switch (how) {
    case BoxClosed::ByOk:
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
      break;
    case BoxClosed::ByEscape:
      PostMessageW(ok != nullptr ? ok : box, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(ok != nullptr ? ok : box, WM_KEYUP, VK_ESCAPE, 0xC0000000);
      break;
    case BoxClosed::ByFrame: PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); break;
  }
}

void answerModal(win32::Modal modal, HWND owner) {
  stopTimer();
  answers().owner = owner;
  answers().timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM,
                             modal == win32::Modal::Menu ? answerMenuNow : answerMessageBoxNow);
  if (answers().timer == 0) win32::fail("SetTimer (test answer)");
}

void driveModals() { win32::state().modalHook = answerModal; }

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

// Down and up at a pixel of the form's client area, sent to the deepest visible window there, as the
// window system routes a real press. Nothing arrives where a window on the way is disabled.
void deliver(Form& form, int x, int y, std::int16_t button, bool secondOfDoubleClick) {
  driveModals();
  if (form.native == nullptr || !IsWindowVisible(form.native->hwnd)) return;
  HWND root = form.native->hwnd;
  const win32::Scale scale{form.native->dpi};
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
  SendMessageW(target, secondOfDoubleClick ? messages.doubleClick : messages.down, messages.keys, where);
  if (!IsWindow(target)) return;
  // A right release may open the platform's own menu, an edit box's: dismissed again from inside its loop.
  // The program's menu opens on the press and is answered from the queue, before this timer exists.
  const UINT_PTR dismiss = button == vbRightButton ? SetTimer(nullptr, 0, USER_TIMER_MINIMUM, dismissMenuNow) : 0;
  SendMessageW(target, messages.up, 0, where);
  if (dismiss != 0) KillTimer(nullptr, dismiss);
}

}  // namespace

void press(Form& form, int x, int y, std::int16_t button) { deliver(form, x, y, button, false); }

void doubleClick(Form& form, int x, int y, std::int16_t button) {
  deliver(form, x, y, button, false);
  deliver(form, x, y, button, true);
}

void type(TextBox& box, std::string_view text) {
  if (box.native == nullptr || !box.form().Enabled()) return;
  box.SetFocus();
  for (wchar_t unit : win32::wide(text)) SendMessageW(box.native->hwnd, WM_CHAR, unit, 1);
}

void closeByFrame(Form& form) {
  driveModals();
  if (form.native != nullptr && IsWindowVisible(form.native->hwnd)) {
    SendMessageW(form.native->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

void answerMenu(int item) {
  driveModals();
  answers().menu.push_back(item);
}

void answerMessageBox(BoxClosed how) {
  driveModals();
  answers().messageBoxes.push_back(how);
}

MenuSeen lastMenu() { return win32::state().menuSeen; }
MessageBoxSeen lastMessageBox() { return win32::state().messageBoxSeen; }

PixelRect clientArea(const Form& form) {
  HWND hwnd = form.native->hwnd;
  RECT client;
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  const win32::Scale scale{form.native->dpi};
  return {scale.toLogical(origin.x), scale.toLogical(origin.y), scale.toLogical(client.right),
          scale.toLogical(client.bottom)};
}

bool visible(const Form& form) { return form.native != nullptr && IsWindowVisible(form.native->hwnd); }
bool nativeEnabled(const Form& form) { return form.native != nullptr && IsWindowEnabled(form.native->hwnd); }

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
  driveModals();
  internal::discardAllForms();
  stopTimer();
  answers() = Answers{};
  win32::state().menuSeen = {};
  win32::state().messageBoxSeen = {};
  settle();
}

}  // namespace forms::testing
