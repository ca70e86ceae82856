// Forms as window-like panels of the page: a title strip and the client area, shown, enabled and moved.
#include <emscripten.h>

#include "forms/accessibility.h"
#include "forms/fatal.h"
#include "forms/internal.h"
#include "native.h"

namespace {

// Builds a form's panel in the page, then shows, enables, moves and measures it, passing the page
// the form's id each time. createForm has to come first: it registers the form, which creates the
// Native that the later calls read the id from. Showing a form also paints it and its inner
// containers through paintAll.
EM_JS(void, pageCreateForm, (int id, const char* name, const char* caption, int width, int height, int icon),
      { QuorbPage.createForm(id, UTF8ToString(name), UTF8ToString(caption), width, height, icon); });
EM_JS(void, pageDestroy, (int id), { QuorbPage.destroy(id); });
EM_JS(void, pageShow, (int id, int first), { QuorbPage.show(id, first); });
EM_JS(void, pageReadInFull, (int id), { QuorbPage.readInFull(id); });
EM_JS(void, pageSetEnabled, (int id, int enabled), { QuorbPage.setEnabled(id, enabled); });
EM_JS(int, pageOuterX, (int id), { return QuorbPage.outer(id)[0]; });
EM_JS(int, pageOuterY, (int id), { return QuorbPage.outer(id)[1]; });
EM_JS(void, pageMoveTo, (int id, int x, int y), { QuorbPage.moveTo(id, x, y); });

}  // namespace

namespace forms::backend {

void createForm(Form& form) {
  const std::string& icon = form.props().icon;
  if (!icon.empty() && icon != "quorb") fatal("No icon named " + icon);
  // Registered before createChildren, which reads this form's native id as the parent of the child
  // elements.
  const int id = web::registerControl(form);
  const PixelRect client = form.clientPixels();
  pageCreateForm(id, form.name().c_str(), form.props().caption.c_str(), client.width, client.height,
                 icon.empty() ? 0 : 1);
  web::createChildren(form);
  web::describe(form);
}

// Removes only the page's element; the Native and its entry in the control map last until
// destroyNative.
void destroyForm(Form& form) {
  if (form.native() != nullptr) pageDestroy(form.native()->id);
}

void destroyNative(Native* native) {
  // Once the id is erased, controlOf returns null for it, so events still queued for the element
  // are dropped by dispatch.
  if (native == nullptr) return;
  web::state().controls.erase(native->id);
  delete native;
}

void showForm(Form& form) {
  const int id = form.native()->id;
  // True for one form only, since the flag stays set in the shared state.
  const bool first = !web::state().firstShown;
  web::state().firstShown = true;
  pageShow(id, first ? 1 : 0);
  web::paintAll(form);
  if (form.props().readInFull) pageReadInFull(id);
}

void setEnabled(Form& form, bool enabled) { pageSetEnabled(form.native()->id, enabled ? 1 : 0); }

Point outerPosition(const Form& form) { return {pageOuterX(form.native()->id), pageOuterY(form.native()->id)}; }

// The page carries out every move as asked: a panel may go past the page's edge.
void moveTo(Form& form, Point outer) {
  pageMoveTo(form.native()->id, outer.x, outer.y);
  // Called after the page has been given the move, so a hook that reads the position finds it
  // applied.
  internal::callHook(internal::HookPoint::MoveApplied, &form);
}

}  // namespace forms::backend
