// What every container (form, picture box, frame) shares: one window procedure that paints the
// window-less children and passes presses to them, and the making and placing of windowed children.
#include <windowsx.h>

#include "forms/events.h"
#include "forms/internal.h"
#include "native.h"

namespace forms::win32 {

void paintContainer(Container& container, HDC dc) {
  RECT client;
  GetClientRect(container.native()->hwnd, &client);
  HBRUSH own = nullptr;
  FillRect(dc, &client, brushFor(container.backColor(), own));
  if (own != nullptr) DeleteObject(own);
  visitWindowedChild(container, [dc](const auto& control) { paintDecoration(control, dc); });
  GdiPainter painter(dc, scaleOf(container));
  paintWindowless(container, painter);
}

// A picture box draws nothing more beneath its window-less controls (a form is no windowed child).
void paintDecoration(const Control&, HDC) {}

// A picture box or frame takes no message about itself from its container.
std::optional<LRESULT> childMessage(Container&, UINT, WPARAM) { return std::nullopt; }

LRESULT CALLBACK containerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* control = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    bind(hwnd, *control);
  }
  Control* control = controlOf(hwnd);
  Container* held = control != nullptr ? control->asContainer() : nullptr;
  if (held == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  Container& container = *held;
  switch (message) {
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the background with the container's colour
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
    case WM_CTLCOLOREDIT:
    case WM_COMMAND: {
      // About a child: its kind's file handles it.
      Control* child = controlOf(reinterpret_cast<HWND>(lParam));
      const auto handled = child == nullptr ? std::nullopt : visitWindowedChild(*child, [&](auto& control) {
        return childMessage(control, message, wParam);
      });
      if (handled) return *handled;
      break;
    }
    case WM_GETOBJECT:
      if (const LRESULT object = accessibleObject(hwnd, wParam, lParam)) return object;
      break;
    case kPressElementMessage: pressElement(container, wParam); return 0;
    case WM_NCDESTROY: SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    default:
      if (Form* form = formOf(hwnd)) return formMessage(*form, hwnd, message, wParam, lParam);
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

void fontApplied(const Control&) {}

namespace {

void applyFont(Control& child) {
  SendMessageW(child.native()->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont(scaleOf(child).dpi)), FALSE);
  visitWindowedChild(child, [](auto& control) { fontApplied(control); });
}

}  // namespace

void createChildren(Container& container) {
  HWND parent = container.native()->hwnd;
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    internal::setNative(*child, new Native);
    visitWindowedChild(*child, [parent](auto& control) { create(control, parent); });
    applyFont(*child);
    // Each control has its own id, which the keyboard's dialog handling reports in WM_COMMAND.
    SetWindowLongPtrW(child->native()->hwnd, GWLP_ID, ++state().lastControlId);
    // Siblings declared later lie on top, as in the layout table.
    SetWindowPos(child->native()->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Container* inner = child->asContainer()) createChildren(*inner);
  }
}

void placeChildren(Container& container) {
  for (Control* child : container.children()) {
    if (!child->windowed() || child->native() == nullptr) continue;
    const Placement at = placementOf(*child);
    check(SetWindowPos(child->native()->hwnd, nullptr, at.x, at.y, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE),
          "SetWindowPos (" + child->name() + ")");
    applyFont(*child);
    if (Container* inner = child->asContainer()) placeChildren(*inner);
  }
}

}  // namespace forms::win32
