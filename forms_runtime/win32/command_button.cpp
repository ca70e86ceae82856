// Command buttons as BUTTON controls; their BN_CLICKED, sent to the container, reaches the forms layer here.
#include "forms/events.h"
#include "native.h"

namespace forms::win32 {

void create(CommandButton& button, HWND parent) {
  const Placement at = placementOf(button);
  HWND hwnd = CreateWindowExW(0, L"BUTTON", wide(button.caption()).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, at.x, at.y,
                              at.width, at.height, parent, nullptr, state().instance, nullptr);
  check(hwnd, "CreateWindowExW (" + button.name() + ")");
  bind(hwnd, button);
}

std::optional<LRESULT> childMessage(CommandButton& button, UINT message, WPARAM wParam) {
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return std::nullopt;
  events::click(button);
  return 0;
}

}  // namespace forms::win32
