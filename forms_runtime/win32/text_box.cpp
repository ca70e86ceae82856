// Text boxes as EDIT controls: colours through WM_CTLCOLOREDIT, text and focus through the window.
#include "native.h"

#include <commctrl.h>

#include <algorithm>

namespace forms::win32 {

void create(TextBox& box, HWND parent) {
  const TextBoxProps& props = box.props();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
  // A multi-line box wraps at its width and never scrolls by itself: no scroll bars, no ES_AUTOVSCROLL.
  style |= props.multiLine ? ES_MULTILINE | ES_WANTRETURN : ES_AUTOHSCROLL;
  if (!props.hideSelection) style |= ES_NOHIDESEL;
  const Placement at = placementOf(box);
  HWND hwnd = CreateWindowExW(props.border ? WS_EX_CLIENTEDGE : 0, L"EDIT", L"", style, at.x, at.y, at.width, at.height,
                              parent, nullptr, state().instance, nullptr);
  check(hwnd, "CreateWindowExW (" + box.name() + ")");
  bind(hwnd, box);
  check(SetWindowSubclass(hwnd, textBoxKeysProc, 2, 0), "SetWindowSubclass (keys of " + box.name() + ")");
  exposeTextBox(box);
}

// A multi-line box holds its text as at 96 dpi, where the layout measured it: its text area is its size in
// the layout scaled by the font's measures against the layout font's, from the box's edges (the bitmap face
// has no margins at 96 dpi). Where the font is larger than the dpi's scale, the box grows to hold the area.
void fontApplied(TextBox& box) {
  if (!box.props().multiLine) return;
  HWND hwnd = box.native()->hwnd;
  const FontMeasure font = measure(defaultFont(scaleOf(box).dpi));
  const PixelRect layout = box.pixelRect();
  const RECT area{0, 0, MulDiv(layout.width, font.letters, kLayoutFont.letters),
                  MulDiv(layout.height, font.lineHeight, kLayoutFont.lineHeight)};
  SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  RECT client;
  RECT outer;
  check(GetClientRect(hwnd, &client), "GetClientRect (" + box.name() + ")");
  check(GetWindowRect(hwnd, &outer), "GetWindowRect (" + box.name() + ")");
  if (area.right > client.right || area.bottom > client.bottom) {
    const int width = std::max(area.right, client.right) + (outer.right - outer.left) - client.right;
    const int height = std::max(area.bottom, client.bottom) + (outer.bottom - outer.top) - client.bottom;
    check(SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE),
          "SetWindowPos (text area of " + box.name() + ")");
  }
  // Set after any change of size, which gives the box its whole client area again.
  SendMessageW(hwnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&area));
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
