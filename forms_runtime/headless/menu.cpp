// Headless pop-up menus: with no user to choose, the test drivers answer through the hook; else dismissed.
#include "forms/backend.h"
#include "forms/internal.h"
#include "headless.h"
#include "modal_shown.h"

namespace forms::backend {

int popupMenu(Form&, Menu& menu, std::optional<Point> at) {
  MenuShown shown{menu, at};
  internal::callHook(internal::HookPoint::MenuShown, &shown);
  return shown.choice;
}

}  // namespace forms::backend
