// Command buttons as BUTTON controls; their BN_CLICKED reaches the forms layer through the container.
#include "win32.h"

namespace forms::win32 {

void createCommandButton(CommandButton& button, HWND parent) {
  const Placement at = placementOf(button);
  HWND hwnd = CreateWindowExW(0, L"BUTTON", wide(button.caption()).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, at.x, at.y,
                              at.width, at.height, parent, nullptr, state().instance, nullptr);
  check(hwnd, "CreateWindowExW (" + button.name() + ")");
  bind(hwnd, button);
}

}  // namespace forms::win32
