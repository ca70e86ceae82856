// Presses as the forms layer counts them: the button of a message and the keys held with it.
#include "native.h"

namespace forms::win32 {

std::int16_t buttonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return vbLeftButton;
    case WM_RBUTTONDOWN: return vbRightButton;
    default: return vbMiddleButton;
  }
}

// The keys held during a press, as the forms layer counts them.
std::int16_t shiftOf(WPARAM keys) {
  int shift = 0;
  if ((keys & MK_SHIFT) != 0) shift |= vbShiftMask;
  if ((keys & MK_CONTROL) != 0) shift |= vbCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= vbAltMask;
  return static_cast<std::int16_t>(shift);
}

}  // namespace forms::win32
