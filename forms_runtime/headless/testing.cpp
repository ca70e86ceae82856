// Test drivers for the headless backend: presses are routed as a window system would route them.
#include "forms/testing.h"

#include <string>

#include "../testing/drivers.h"
#include "forms/events.h"
#include "forms/internal.h"
#include "forms/runtime.h"
#include "modal_shown.h"
#include "native.h"

namespace forms::testing {

namespace {

// The top-most windowed child under a point of a container; siblings declared later lie on top.
Control* windowedChildAt(const Container& container, int x, int y) {
  const auto& children = container.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->windowed() && (*it)->pixelRect().contains(x, y)) return *it;
  }
  return nullptr;
}

void clicked(CommandButton& button) { events::click(button); }
void clicked(Control&) {}

}  // namespace

namespace drivers {

// Menus and boxes are answered at once: the action meant for inside them first, then the answer.
void onHook(internal::HookPoint point, internal::HookSubject subject) {
  if (point == internal::HookPoint::MenuShown) {
    auto& shown = *subject.menu;
    std::vector<std::string> items;
    for (const MenuItem* item : shown.menu.items()) items.push_back(item->caption());
    // Opened from a key, a menu's first item is current.
    std::optional<MenuSeen::Pixel> at;
    if (shown.at) at = MenuSeen::Pixel{shown.at->x, shown.at->y};
    drivers::recordMenu(std::move(items), at, at ? 0 : -1);
    drivers::runDuringModal();
    shown.choice = drivers::takeMenuAnswer();
  } else if (point == internal::HookPoint::MessageBoxShown || point == internal::HookPoint::FatalReportShown) {
    const auto& shown = *subject.box;
    if (point == internal::HookPoint::MessageBoxShown) {
      drivers::recordMessageBox(std::string(shown.text), std::string(shown.title), 0);
    }
    drivers::runDuringModal();
    if (point == internal::HookPoint::MessageBoxShown) drivers::takeMessageBoxAnswer();
  }
}

void deliverPress(Form& form, int x, int y, std::int16_t button, std::int16_t shift, bool secondOfDoubleClick) {
  if (form.native() == nullptr || !form.native()->visible || !form.native()->enabled) return;
  if (!form.clientPixels().contains(x, y)) return;
  Container* container = &form;
  while (Control* child = windowedChildAt(*container, x, y)) {
    x -= child->pixelRect().left;
    y -= child->pixelRect().top;
    container = child->asContainer();
    if (container == nullptr) {
      // A control that holds none takes the press itself: a left one focuses it, and clicks a button
      // (a double-click's second press clicks nothing).
      const bool clicks = (child->facts().events & kind_events::click) != 0;
      if (button != vbLeftButton || (clicks && secondOfDoubleClick)) return;
      child->SetFocus();
      if (clicks) visitWindowedChild(*child, [](auto& control) { clicked(control); });
      return;
    }
  }
  if (!secondOfDoubleClick) events::mouseDown(*container, x, y, button, shift);
}

}  // namespace drivers

void type(TextBox& box, std::string_view text) {
  if (box.native() == nullptr || !box.form().Enabled()) return;
  box.SetFocus();
  box.native()->text += text;
}

void pressKey(Form& form, Keystroke key) {
  if (form.native() == nullptr || !form.native()->visible || !form.native()->enabled) return;
  Control* focus = focusedControl();
  if (focus == nullptr || &focus->form() != &form) return;
  events::keyDown(*focus, key == Keystroke::Return ? Key::Return : Key::ContextMenu);
}

void closeByFrame(Form& form) {
  if (form.native() != nullptr && form.native()->visible) events::closeRequested(form);
}

PixelRect clientArea(const Form& form) {
  const PixelRect size = form.clientPixels();
  return {form.native()->outer.x, form.native()->outer.y, size.width, size.height};
}

bool visible(const Form& form) { return form.native() != nullptr && form.native()->visible; }
bool nativeEnabled(const Form& form) { return form.native() != nullptr && form.native()->enabled; }

void settle() {}

void reset() {
  drivers::installHook();
  internal::discardAllForms();
  drivers::clear();
  headless::state() = headless::State{};
}

}  // namespace forms::testing
