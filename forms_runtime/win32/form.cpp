// Forms as top-level windows, and the window procedure that every container (form, picture box, frame) shares.
#include "win32.h"

#include <windowsx.h>

#include <functional>

#include "forms/events.h"
#include "forms/fatal.h"

namespace forms::win32 {

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

std::int16_t buttonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return vbLeftButton;
    case WM_RBUTTONDOWN: return vbRightButton;
    default: return vbMiddleButton;
  }
}

// Shift 1, Ctrl 2, Alt 4, as the forms layer counts them.
std::int16_t shiftOf(WPARAM keys) {
  int shift = 0;
  if ((keys & MK_SHIFT) != 0) shift |= 1;
  if ((keys & MK_CONTROL) != 0) shift |= 2;
  if (GetKeyState(VK_MENU) < 0) shift |= 4;
  return static_cast<std::int16_t>(shift);
}

// The icon name "quorb" is icon group 1 of the program file.
constexpr char kProgramIcon[] = "quorb";

HICON programIcon(bool small) {
  HICON& icon = small ? state().smallIcon : state().icon;
  if (icon == nullptr) {
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    icon = static_cast<HICON>(
        check(LoadImageW(state().instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0), "LoadImageW icon 1"));
  }
  return icon;
}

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
  HWND hwnd = form.native->hwnd;
  const Scale scale{form.native->dpi};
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
        if (focus != nullptr && IsChild(hwnd, focus)) form.native->lastFocus = focus;
      } else if (form.native->lastFocus != nullptr && IsWindow(form.native->lastFocus)) {
        SetFocus(form.native->lastFocus);
        return 0;
      }
      break;
    case DM_GETDEFID: {
      // Enter presses the focused button, as in a dialog.
      Control* focus = controlOf(GetFocus());
      if (focus != nullptr && focus->kind() == ControlKind::CommandButton && &focus->form() == &form) {
        return MAKELRESULT(GetDlgCtrlID(focus->native->hwnd), DC_HASDEFID);
      }
      return 0;
    }
    case WM_DPICHANGED: {
      form.native->dpi = HIWORD(wParam);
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
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void paintContainer(Container& container, HDC dc) {
  RECT client;
  GetClientRect(container.native->hwnd, &client);
  HBRUSH own = nullptr;
  FillRect(dc, &client, brushFor(container.backColor(), own));
  if (own != nullptr) DeleteObject(own);
  if (container.kind() == ControlKind::Frame) paintFrameDecoration(static_cast<const Frame&>(container), dc);
  GdiPainter painter(dc, scaleOf(container));
  paintWindowless(container, painter);
}

LRESULT CALLBACK containerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* control = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    bind(hwnd, *control);
  }
  Control* control = controlOf(hwnd);
  if (control == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto& container = static_cast<Container&>(*control);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the background with the container's colour
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      if (dc != nullptr) {
        paintContainer(container, dc);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // A double-click's second press comes as WM_xBUTTONDBLCLK (CS_DBLCLKS) and is left to DefWindowProc.
      const Scale scale = scaleOf(container);
      events::mouseDown(container, scale.toLogical(GET_X_LPARAM(lParam)), scale.toLogical(GET_Y_LPARAM(lParam)),
                        buttonOf(message), shiftOf(wParam));
      return 0;
    }
    case WM_CTLCOLOREDIT: {
      Control* child = controlOf(reinterpret_cast<HWND>(lParam));
      if (child != nullptr && child->kind() == ControlKind::TextBox) {
        return textBoxColors(static_cast<TextBox&>(*child), reinterpret_cast<HDC>(wParam));
      }
      break;
    }
    case WM_COMMAND: {
      Control* child = controlOf(reinterpret_cast<HWND>(lParam));
      if (child != nullptr && child->kind() == ControlKind::CommandButton && HIWORD(wParam) == BN_CLICKED) {
        events::click(static_cast<CommandButton&>(*child));
        return 0;
      }
      break;
    }
    case WM_GETOBJECT:
      if (const LRESULT object = accessibleObject(hwnd, wParam, lParam)) return object;
      break;
    case kPressElementMessage:
      pressElement(container, wParam);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      if (container.kind() == ControlKind::Form) {
        return formMessage(static_cast<Form&>(container), hwnd, message, wParam, lParam);
      }
      // An inner container never closes by itself (a multi-line edit's Escape asks its parent to).
      if (message == WM_CLOSE) return 0;
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void registerContainerClasses() {
  for (const wchar_t* name : {kFormClass, kPictureBoxClass, kFrameClass}) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_DBLCLKS: the second press of a double-click arrives as a double-click, which no control handles.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = containerProc;
    windowClass.hInstance = state().instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    // A form shows the program's icon as its class's: the window system takes it with each window as it is
    // made, where setting it on the window afterwards has it converted again (under Wine, once per size set).
    if (name == kFormClass) {
      windowClass.hIcon = programIcon(false);
      windowClass.hIconSm = programIcon(true);
    }
    if (RegisterClassExW(&windowClass) == 0) fail("RegisterClassExW " + utf8(name));
  }
}

Placement placementOf(const Control& control) {
  const RECT rect = scaleOf(control).toDevice(control.pixelRect());
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void createChildren(Container& container) {
  HWND parent = container.native->hwnd;
  HFONT font = defaultFont(scaleOf(container).dpi);
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    child->native = new Native;
    switch (child->kind()) {
      case ControlKind::PictureBox: createPictureBox(static_cast<PictureBox&>(*child), parent); break;
      case ControlKind::Frame: createFrame(static_cast<Frame&>(*child), parent); break;
      case ControlKind::TextBox: createTextBox(static_cast<TextBox&>(*child), parent); break;
      case ControlKind::CommandButton: createCommandButton(static_cast<CommandButton&>(*child), parent); break;
      default: break;
    }
    SendMessageW(child->native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Each control has its own id, which the keyboard's dialog handling reports in WM_COMMAND.
    SetWindowLongPtrW(child->native->hwnd, GWLP_ID, ++state().lastControlId);
    // Siblings declared later lie on top, as in the layout table.
    SetWindowPos(child->native->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (child->kind() == ControlKind::PictureBox || child->kind() == ControlKind::Frame) {
      createChildren(static_cast<Container&>(*child));
    }
  }
}

void placeChildren(Container& container) {
  const Scale scale = scaleOf(container);
  for (Control* child : container.children()) {
    if (!child->windowed() || child->native == nullptr) continue;
    const Placement at = placementOf(*child);
    check(SetWindowPos(child->native->hwnd, nullptr, at.x, at.y, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE),
          "SetWindowPos (" + child->name() + ")");
    SendMessageW(child->native->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont(scale.dpi)), FALSE);
    if (child->kind() == ControlKind::PictureBox || child->kind() == ControlKind::Frame) {
      placeChildren(static_cast<Container&>(*child));
    }
  }
}

}  // namespace forms::win32

namespace forms::backend {

void createForm(Form& form) {
  using namespace win32;
  const std::string& icon = form.props().icon;
  if (!icon.empty() && icon != kProgramIcon) fatal("No icon named " + icon);
  form.native = new Native;
  // Placed by the window system (CW_USEDEFAULT), no owner: every form has its own task bar button.
  const SIZE size = expectedOuterSize(form, dpiOf(nullptr));
  HWND hwnd = CreateWindowExW(kFormExStyle, kFormClass, wide(form.props().caption).c_str(), kFormStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, state().instance, &form);
  check(hwnd, "CreateWindowExW (" + form.name() + ")");
  form.native->dpi = dpiOf(hwnd);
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
  if (form.native == nullptr) return;
  // Destroying the top-level window destroys its children; their objects are freed afterwards.
  if (form.native->hwnd != nullptr && IsWindow(form.native->hwnd)) DestroyWindow(form.native->hwnd);
  form.forEachWindowed([](Control& control) {
    if (control.native == nullptr) return;
    if (control.native->ownBrush != nullptr) DeleteObject(control.native->ownBrush);
    delete control.native;
    control.native = nullptr;
  });
  delete form.native;
  form.native = nullptr;
}

void showForm(Form& form) {
  HWND hwnd = form.native->hwnd;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  win32::check(UpdateWindow(hwnd), "UpdateWindow (" + form.name() + ")");
  const auto order = form.tabOrder();
  if (!order.empty()) setFocus(*order.front());
}

void setEnabled(Form& form, bool enabled) { EnableWindow(form.native->hwnd, enabled ? TRUE : FALSE); }

Point outerPosition(const Form& form) {
  RECT outer;
  win32::check(GetWindowRect(form.native->hwnd, &outer), "GetWindowRect (" + form.name() + ")");
  const win32::Scale scale{form.native->dpi};
  return {scale.toLogical(outer.left), scale.toLogical(outer.top)};
}

void moveTo(Form& form, Point outer) {
  const win32::Scale scale{form.native->dpi};
  win32::check(SetWindowPos(form.native->hwnd, nullptr, scale.toDevice(outer.x), scale.toDevice(outer.y), 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE),
               "SetWindowPos (move " + form.name() + ")");
}

}  // namespace forms::backend
