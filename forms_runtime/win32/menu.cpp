// Pop-up menus: TrackPopupMenu at the pointer, left button only, returning the chosen item's position.
#include "forms/internal.h"
#include "native.h"

namespace forms::backend {

// A place asked for is not used yet: the menu still opens at the pointer.
int popupMenu(Form& form, Menu& menu, std::optional<Point>) {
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
  POINT at{};
  check(GetCursorPos(&at), "GetCursorPos");
  MenuShown shown{form.native()->hwnd, popup};
  internal::callHook(internal::HookPoint::MenuShown, &shown);
  const BOOL chosen = TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, at.x, at.y, 0,
                                     form.native()->hwnd, nullptr);
  DestroyMenu(popup);
  return chosen > 0 ? chosen - 1 : -1;
}

}  // namespace forms::backend
