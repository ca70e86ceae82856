// Forms as top-level windows: their frame, icon, messages of their own, showing and moving.
#include "native.h"

#include "forms/events.h"
#include "forms/fatal.h"
#include "forms/internal.h"

namespace forms::win32 {

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

// The icon name "quorb" is icon group 1 of the program file.
constexpr char kProgramIcon[] = "quorb";

}  // namespace

HICON programIcon(bool small) {
  HICON& icon = small ? state().smallIcon : state().icon;
  if (icon == nullptr) {
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    icon = static_cast<HICON>(
        check(LoadImageW(state().instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0), "LoadImageW icon 1"));
  }
  return icon;
}

namespace {

// The outer size of a window whose client area is the form's at a dpi, with the frame the system expects.
SIZE expectedOuterSize(const Form& form, int dpi) {
  const Scale scale{dpi};
  const PixelRect client = form.clientPixels();
  RECT outer{0, 0, scale.toDevice(client.width), scale.toDevice(client.height)};
  AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// Sizes the window so that its client area is exactly the form's, whatever the frame measures. Windows are
// made at the size expected for the system's dpi, so that mostly there is nothing to change.
void fitClientArea(Form& form) {
  HWND hwnd = form.native()->hwnd;
  const Scale scale{form.native()->dpi};
  const PixelRect client = form.clientPixels();
  RECT outer;
  RECT inner;
  check(GetWindowRect(hwnd, &outer), "GetWindowRect");
  check(GetClientRect(hwnd, &inner), "GetClientRect");
  if (inner.right == scale.toDevice(client.width) && inner.bottom == scale.toDevice(client.height)) return;
  const int width = scale.toDevice(client.width) + (outer.right - outer.left) - inner.right;
  const int height = scale.toDevice(client.height) + (outer.bottom - outer.top) - inner.bottom;
  check(SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
        "SetWindowPos (client area of " + form.name() + ")");
}

}  // namespace

POINT outerCorner(const Form& form) {
  RECT outer;
  check(GetWindowRect(form.native()->hwnd, &outer), "GetWindowRect (" + form.name() + ")");
  return {outer.left, outer.top};
}

LRESULT formMessage(Form& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The forms layer decides: a disabled form stays; otherwise it is unloaded and its window destroyed.
      events::closeRequested(form);
      return 0;
    case WM_ACTIVATE:
      // Coming back to a form returns the focus to the control that had it, as in a dialog.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd, focus)) form.native()->lastFocus = focus;
      } else if (form.native()->lastFocus != nullptr && IsWindow(form.native()->lastFocus)) {
        SetFocus(form.native()->lastFocus);
        return 0;
      }
      break;
    case DM_GETDEFID: {
      // Enter presses the focused button, as in a dialog.
      Control* focus = controlOf(GetFocus());
      if (focus != nullptr && focus->kind() == ControlKind::CommandButton && &focus->form() == &form) {
        return MAKELRESULT(GetDlgCtrlID(focus->native()->hwnd), DC_HASDEFID);
      }
      return 0;
    }
    case WM_DPICHANGED: {
      form.native()->dpi = HIWORD(wParam);
      // Logical places read at the old dpi stand for other device places now.
      form.native()->placed.reset();
      form.native()->asked.reset();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      fitClientArea(form);
      placeChildren(form);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_DISPLAYCHANGE:
      displayChanged();  // the refresh rate that a frame hold waits for may have changed
      break;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace forms::win32

namespace forms::backend {

void createForm(Form& form) {
  using namespace win32;
  const std::string& icon = form.props().icon;
  if (!icon.empty() && icon != kProgramIcon) fatal("No icon named " + icon);
  internal::setNative(form, new Native);
  // Placed by the window system (CW_USEDEFAULT), no owner: every form has its own task bar button.
  const SIZE size = expectedOuterSize(form, dpiOf(nullptr));
  HWND hwnd = CreateWindowExW(kFormExStyle, kFormClass, wide(form.props().caption).c_str(), kFormStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, state().instance, &form);
  check(hwnd, "CreateWindowExW (" + form.name() + ")");
  form.native()->dpi = dpiOf(hwnd);
  if (icon.empty()) {
    // A form without an icon shows the system's default instead of its class's.
    const auto none = reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_APPLICATION));
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, none);
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, none);
  }
  fitClientArea(form);
  createChildren(form);
}

void destroyForm(Form& form) {
  if (form.native() == nullptr) return;
  // Destroying the top-level window destroys its children; the neutral layer frees their Native after.
  if (form.native()->hwnd != nullptr && IsWindow(form.native()->hwnd)) DestroyWindow(form.native()->hwnd);
}

void destroyNative(Native* native) {
  if (native == nullptr) return;
  if (native->ownBrush != nullptr) DeleteObject(native->ownBrush);
  delete native;
}

void showForm(Form& form) {
  HWND hwnd = form.native()->hwnd;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  win32::check(UpdateWindow(hwnd), "UpdateWindow (" + form.name() + ")");
  if (form.props().readInFull) win32::showingInFull(form);
}

void setEnabled(Form& form, bool enabled) { EnableWindow(form.native()->hwnd, enabled ? TRUE : FALSE); }

// Logical pixels hold only some device positions above 96 dpi, so the form keeps two places besides its
// window's: where the system or the user put the window, which a move back to its logical place returns
// to exactly, and where the form's own last move went, which reads back as the logical place asked for.
Point outerPosition(const Form& form) {
  const POINT device = win32::outerCorner(form);
  const auto& asked = form.native()->asked;
  if (asked && asked->device.x == device.x && asked->device.y == device.y) return asked->logical;
  const win32::Scale scale{form.native()->dpi};
  return {scale.toLogical(device.x), scale.toLogical(device.y)};
}

void moveTo(Form& form, Point outer) {
  Native& native = *form.native();
  const win32::Scale scale{native.dpi};
  const POINT now = win32::outerCorner(form);
  // A window found anywhere but where the form's last move put it is at rest where someone else put it.
  if (!native.asked || native.asked->device.x != now.x || native.asked->device.y != now.y) {
    native.placed = Native::Corner{now, {scale.toLogical(now.x), scale.toLogical(now.y)}};
  }
  // Each axis on its own: the one the move leaves alone stays at its device pixel.
  const Native::Corner& placed = *native.placed;
  const POINT device{outer.x == placed.logical.x ? placed.device.x : scale.toDevice(outer.x),
                     outer.y == placed.logical.y ? placed.device.y : scale.toDevice(outer.y)};
  native.asked = Native::Corner{device, outer};
  win32::moveStarting(form);
  // A move the system refuses is ignored (see fail()): the form's place is read back from its window.
  SetWindowPos(native.hwnd, nullptr, device.x, device.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace forms::backend
