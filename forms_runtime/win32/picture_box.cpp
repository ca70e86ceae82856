// Picture boxes: child windows that paint their window-less controls and pass presses to the forms layer.
#include "native.h"

namespace forms::win32 {

void create(PictureBox& box, HWND parent) {
  // Clipped like any child window: what reaches past its edges is cut off, and its own children are spared.
  const Placement at = placementOf(box);
  HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kPictureBoxClass, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, at.x, at.y, at.width,
                              at.height, parent, nullptr, state().instance, &box);
  check(hwnd, "CreateWindowExW (" + box.name() + ")");
}

}  // namespace forms::win32
