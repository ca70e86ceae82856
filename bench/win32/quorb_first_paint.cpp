// Quorb.exe as it starts, ending once its picture box, which holds every picture, has been painted.
#include <windows.h>

#include "first_paint.h"
#include "forms/runtime.h"
#include "main_window/main_form.h"

namespace {

WNDPROC pictureBoxProc = nullptr;

// The picture box's own procedure, watched from outside: a message hook instead would cost every
// message of the start a round trip through Wine's server, which the bare windows do not pay.
LRESULT CALLBACK watchedPictureBox(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcW(pictureBoxProc, hwnd, message, wParam, lParam);
  if (message == WM_PAINT) reportFirstPaint();
  return result;
}

}  // namespace

int main() {
  forms::initialize();
  Main& main = forms::load<Main>();
  HWND box = FindWindowExW(FindWindowW(L"QuorbForm", nullptr), nullptr, L"QuorbPictureBox", nullptr);
  if (box == nullptr) return 1;
  pictureBoxProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&watchedPictureBox)));
  forms::show(main);
  return forms::runEventLoop();
}
