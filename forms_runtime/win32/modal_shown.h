// What the Win32 backend tells its test drivers' hook of a menu or a box about to be shown: the windows.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "forms/backend.h"

namespace forms::backend {

// What the pop-up menu passes to the test drivers' hook.
struct MenuShown {
  HWND owner;
  HMENU menu;
  const Point* at;  // the pixel of the client area asked for, or null: at the pointer
};
// What a message box or the fatal report passes: the window that owns it, null for none.
struct BoxShown {
  HWND owner;
};

}  // namespace forms::backend
