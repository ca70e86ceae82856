// Text boxes as EDIT controls: colours through WM_CTLCOLOREDIT, text and focus through the window.
#include "native.h"

#include <commctrl.h>

namespace forms::win32 {

void create(TextBox& box, HWND parent) {
  const TextBoxProps& props = box.props();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
  // A multi-line box wraps at its width and never scrolls by itself: no scroll bars, no ES_AUTOVSCROLL.
  style |= props.multiLine ? ES_MULTILINE | ES_WANTRETURN : ES_AUTOHSCROLL;
  if (!props.hideSelection) style |= ES_NOHIDESEL;
  const Placement at = placementOf(box);
  HWND hwnd = CreateWindowExW(props.border ? WS_EX_CLIENTEDGE : 0, L"EDIT", L"", style, at.x, at.y, at.width,
                              at.height, parent, nullptr, state().instance, nullptr);
  check(hwnd, "CreateWindowExW (" + box.name() + ")");
  bind(hwnd, box);
  check(SetWindowSubclass(hwnd, textBoxKeysProc, 2, 0), "SetWindowSubclass (keys of " + box.name() + ")");
  exposeTextBox(box);
}

// The box's colours, asked of its container as it paints.
std::optional<LRESULT> childMessage(TextBox& box, UINT message, WPARAM wParam) {
  if (message != WM_CTLCOLOREDIT) return std::nullopt;
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, colorRef(box.props().foreColor));
  SetBkColor(dc, colorRef(box.props().backColor));
  return reinterpret_cast<LRESULT>(brushFor(box.props().backColor, box.native()->ownBrush));
}

}  // namespace forms::win32

namespace forms::backend {

void setText(TextBox& box, const std::string& text) {
  win32::check(SetWindowTextW(box.native()->hwnd, win32::wide(text).c_str()), "SetWindowTextW (" + box.name() + ")");
}

std::string text(const TextBox& box) {
  const int length = GetWindowTextLengthW(box.native()->hwnd);
  std::wstring content(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(box.native()->hwnd, content.data(), length + 1);
  content.resize(static_cast<std::size_t>(copied));
  return win32::utf8(content);
}

void setFocus(Control& control) { SetFocus(control.native()->hwnd); }

Control* focusedControl() {
  Control* control = win32::controlOf(GetFocus());
  return control != nullptr && control->kind() != ControlKind::Form ? control : nullptr;
}

}  // namespace forms::backend
