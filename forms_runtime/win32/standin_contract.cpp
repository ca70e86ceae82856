// TEMPORARY stand-in for the neutral keys, until they are merged.
#include "standin_contract.h"

#include "forms/events.h"
#include "native.h"

namespace forms::events {
// Only txtGetFocas takes keys; false leaves the key to its usual handling.
bool keyDown(Control& control, Key key) {
  if (control.name() != "txtGetFocas") return false;
  Form& form = control.form();
  Container* picture = nullptr;
  TextBox* answer = nullptr;
  for (Control* c : form.children()) if (c->name() == "Picture1") picture = c->asContainer();
  for (Control* c : picture->children()) if (c->name() == "txtAnswear") answer = static_cast<TextBox*>(c);
  if (key == Key::Return) {
    events::mouseDown(*picture, 224, 188, vbLeftButton, 0);
    // The text is read after the press, so the announcement has whatever the press's handlers put
    // there.
    backend::announce(*answer, backend::text(*answer));
    return true;
  }
  Menu& menu = *form.menus()[0];
  backend::Point at{224, 188};
  const int chosen = win32::trackMenu(form, menu, &at);
  // A negative position chooses nothing and an item without a Click handler is skipped; the key
  // counts as taken either way.
  if (chosen >= 0 && menu.items()[static_cast<std::size_t>(chosen)]->Click) menu.items()[static_cast<std::size_t>(chosen)]->Click();
  return true;
}
}  // namespace forms::events
