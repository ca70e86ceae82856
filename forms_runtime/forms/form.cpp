// A form: its position in twips, its enabled state, its pop-up menus and its tab order.
#include "forms/form.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "forms/backend.h"
#include "forms/fatal.h"
#include "forms/internal.h"
#include "forms/moves.h"
#include "forms/runtime.h"

namespace forms {

namespace {

// Connects a form's properties and pop-up menus to the backend. Positions are kept in pixels below
// this layer and converted to twips here; they need a loaded form, while the enabled flag can be
// set before there is a window. A menu choice comes back as an index, and its Click runs here. The
// tab order is gathered recursively, a container ahead of its children, and then sorted.
void collectFocusable(const Container& container, std::vector<Control*>& out) {
  for (Control* child : container.children()) {
    if (child->canTakeFocus()) out.push_back(child);
    if (const Container* inner = child->asContainer()) collectFocusable(*inner, out);
  }
}

}  // namespace

Form::Form(std::string name, FormProps props)
    : Container(nullptr, ControlKind::Form, std::move(name), Bounds{0, 0, props.clientWidth, props.clientHeight}, 0),
      props_(std::move(props)) {}

// The run time destroys a form's windows before it deletes the form: by then the derived members
// that the backend's windows point to are gone.
Form::~Form() { assert(native() == nullptr && "a form is deleted only after it was unloaded"); }

PixelRect Form::clientPixels() const { return Bounds{0, 0, props_.clientWidth, props_.clientHeight}.pixels(); }

Twips Form::Top() const {
  requireLoaded();
  return pixelsToTwips(internal::formPosition(*this).y);
}

Twips Form::Left() const {
  requireLoaded();
  return pixelsToTwips(internal::formPosition(*this).x);
}

void Form::Top(Twips top) {
  requireLoaded();
  // The other coordinate goes back in the pixels it was read in, so only this one is rounded: 100
  // twips become 7 pixels and read back as 105.
  internal::moveForm(*this, {internal::formPosition(*this).x, twipsToPixels(top)});
}

void Form::Left(Twips left) {
  requireLoaded();
  internal::moveForm(*this, {twipsToPixels(left), internal::formPosition(*this).y});
}

void Form::Enabled(bool enabled) {
  enabled_ = enabled;
  if (native() != nullptr) backend::setEnabled(*this, enabled);
}

void Form::PopupMenu(Menu& menu) {
  requireLoaded();
  runChoice(menu, backend::popupMenu(*this, menu, std::nullopt));
}

void Form::PopupMenu(Menu& menu, Twips X, Twips Y) {
  requireLoaded();
  runChoice(menu, backend::popupMenu(*this, menu, backend::Point{twipsToPixels(X), twipsToPixels(Y)}));
}

void Form::runChoice(Menu& menu, int chosen) {
  // A negative index means the menu was dismissed. The program may also have ended while the menu
  // was up, and after that no handler may run.
  if (chosen < 0 || ended()) return;
  if (static_cast<std::size_t>(chosen) >= menu.items().size()) fatal("Invalid menu choice in " + menu.name());
  MenuItem& item = *menu.items()[static_cast<std::size_t>(chosen)];
  if (item.Click) item.Click();
}

std::vector<Control*> Form::tabOrder() const {
  std::vector<Control*> focusable;
  collectFocusable(*this, focusable);
  // Indices are compared as one flat list across nested containers; the stable sort leaves equal
  // ones in the order they were gathered.
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
  return focusable;
}

}  // namespace forms
