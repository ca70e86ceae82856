// Events from the backend reach the program's handlers here, and nowhere else.
#include "forms/events.h"

#include "forms/internal.h"
#include "forms/runtime.h"

namespace forms::events {

// Passes input from the backend to the program's handlers. Each function refuses once the program
// has ended or while the form is disabled, and opens an EventScope before it runs program code.
void mouseDown(Container& container, int x, int y, std::int16_t button, std::int16_t shift) {
  if (ended() || !container.form().Enabled()) return;
  internal::EventScope scope;
  const MouseDownHandler* handler = nullptr;
  PixelRect origin{};
  if (Control* hit = container.hitTest(x, y)) {
    origin = hit->pixelRect();
    // A hit control without a handler still absorbs the press; the form's handler does not get it.
    handler = hit->mouseDownHandler();
  } else if (container.kind() == ControlKind::Form) {
    handler = container.mouseDownHandler();
  }
  if (handler != nullptr && *handler) {
    (*handler)(button, shift, pixelsToTwips(x - origin.left), pixelsToTwips(y - origin.top));
  }
}

void click(CommandButton& button) {
  if (ended() || !button.form().Enabled()) return;
  internal::EventScope scope;
  if (button.Click) button.Click();
}

bool keyDown(Control& control, Key key) {
  if (ended() || !control.form().Enabled() || (control.facts().events & kind_events::keyDown) == 0) {
    return false;
  }
  // Only TextBox has the keyDown bit in kindFacts, so the check above makes this cast valid.
  auto& box = static_cast<TextBox&>(control);
  if (!box.KeyDown) return false;
  internal::EventScope scope;
  return box.KeyDown(key);
}

bool closeRequested(Form& form) {
  if (ended() || !form.Enabled()) return false;
  internal::EventScope scope;
  unload(form);
  return true;
}

}  // namespace forms::events
