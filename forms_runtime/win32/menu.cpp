// Pop-up menus: TrackPopupMenu at the pointer or, opened from a key, at a point of the form with its first
// item current; left button only, returning the chosen item's position.
#include "forms/internal.h"
#include "modal_shown.h"
#include "native.h"

namespace forms::backend {

int popupMenu(Form& form, Menu& menu, std::optional<Point> clientAt) {
  using namespace win32;
  HMENU popup = check(CreatePopupMenu(), "CreatePopupMenu (" + menu.name() + ")");
  UINT_PTR command = 0;
  for (const MenuItem* item : menu.items()) {
    // Commands are positions plus one: TrackPopupMenu returns 0 for a dismissed menu.
    if (!AppendMenuW(popup, MF_STRING, ++command, wide(item->caption()).c_str())) {
      DestroyMenu(popup);
      fail("AppendMenuW (" + item->name() + ")");
    }
  }
  HWND owner = form.native()->hwnd;
  POINT at{};
  if (clientAt) {
    const Scale scale{form.native()->dpi};
    at = {scale.toDevice(clientAt->x), scale.toDevice(clientAt->y)};
    ClientToScreen(owner, &at);
    // The menu's own loop takes the key first: its first item becomes current, and readers hear it.
    PostMessageW(owner, WM_KEYDOWN, VK_DOWN, 0);
  } else {
    check(GetCursorPos(&at), "GetCursorPos");
  }
  backend::MenuShown shown{owner, popup, clientAt ? &*clientAt : nullptr};
  internal::callHook(internal::HookPoint::MenuShown, &shown);
  const BOOL chosen = TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, at.x, at.y,
                                     0, owner, nullptr);
  DestroyMenu(popup);
  return chosen > 0 ? chosen - 1 : -1;
}

}  // namespace forms::backend
