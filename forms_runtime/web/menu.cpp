// Pop-up menus drawn by the page over everything else; the program waits for the choice.
#include <emscripten.h>

#include "forms/accessibility.h"
#include "forms/internal.h"
#include "modal_shown.h"
#include "native.h"

namespace {

EM_JS(void, pageMenuBegin, (), { QuorbPage.pendingItems = []; });
EM_JS(void, pageMenuItem, (const char* caption), { QuorbPage.pendingItems.push(UTF8ToString(caption)); });
EM_JS(void, pageShowMenu, (int form, const char* label, int x, int y, int fromKey),
      { QuorbPage.showMenu(form, UTF8ToString(label), QuorbPage.pendingItems, x, y, fromKey); });

}  // namespace

namespace forms::web {

// Waits for the one event a menu or box ends with; the page lets nothing else be pressed meanwhile,
// and what else it reports (the focus coming back) is handled as it comes.
int waitForModal(EventKind ending) {
  for (;;) {
    const Event event = waitForEvent();
    if (event.kind == ending) return event.field[0];
    if (event.kind == EventKind::FocusIn || event.kind == EventKind::Repaint) dispatch(event);
  }
}

}  // namespace forms::web

namespace forms::backend {

int popupMenu(Form& form, Menu& menu, std::optional<Point> at) {
  pageMenuBegin();
  for (const MenuItem* item : menu.items()) pageMenuItem(item->caption().c_str());
  // Named by its window, as a reader says it: the menu's own caption is the program's internal one.
  pageShowMenu(form.native()->id, accessibility::name(form).c_str(), at ? at->x : 0, at ? at->y : 0, at ? 1 : 0);
  MenuShown shown{menu, at};
  internal::callHook(internal::HookPoint::MenuShown, &shown);
  return web::waitForModal(web::EventKind::MenuChosen);
}

}  // namespace forms::backend
