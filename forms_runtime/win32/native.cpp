// Which control each window stands for: the control is kept in the window's user data.
#include "native.h"

namespace forms::win32 {

Control* controlOf(HWND hwnd) {
  return hwnd != nullptr ? reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

Form* formOf(HWND hwnd) {
  Control* control = controlOf(hwnd);
  return control != nullptr && control->kind() == ControlKind::Form ? static_cast<Form*>(control) : nullptr;
}

void bind(HWND hwnd, Control& control) {
  control.native()->hwnd = hwnd;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
}

}  // namespace forms::win32
