// Test drivers for the headless backend: presses are routed as a window system would route them.
#include "forms/testing.h"

#include <algorithm>

#include "forms/events.h"
#include "forms/internal.h"
#include "forms/runtime.h"
#include "state.h"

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

void deliver(Form& form, int x, int y, std::int16_t button, bool secondOfDoubleClick) {
  if (form.native == nullptr || !form.native->visible || !form.native->enabled) return;
  if (!form.clientPixels().contains(x, y)) return;
  Container* container = &form;
  while (Control* child = windowedChildAt(*container, x, y)) {
    x -= child->pixelRect().left;
    y -= child->pixelRect().top;
    if (child->kind() == ControlKind::TextBox) {
      if (button == vbLeftButton) child->SetFocus();
      return;
    }
    if (child->kind() == ControlKind::CommandButton) {
      if (button == vbLeftButton && !secondOfDoubleClick) {
        child->SetFocus();
        events::click(static_cast<CommandButton&>(*child));
      }
      return;
    }
    container = static_cast<Container*>(child);
  }
  if (!secondOfDoubleClick) events::mouseDown(*container, x, y, button, 0);
}

}  // namespace

void press(Form& form, int x, int y, std::int16_t button) { deliver(form, x, y, button, false); }

void doubleClick(Form& form, int x, int y, std::int16_t button) {
  deliver(form, x, y, button, false);
  // The first press may have ended the program or closed the window: then nothing is there to click.
  const auto forms = loadedForms();
  if (std::find(forms.begin(), forms.end(), &form) != forms.end()) deliver(form, x, y, button, true);
}

void type(TextBox& box, std::string_view text) {
  if (box.native == nullptr || !box.form().Enabled()) return;
  box.SetFocus();
  box.native->text += text;
}

void closeByFrame(Form& form) {
  if (form.native != nullptr && form.native->visible) events::closeRequested(form);
}

void answerMenu(int item) { headless::state().menuAnswers.push_back(item); }
// A headless message box has no window: however it is closed, it is closed at once.
void answerMessageBox(BoxClosed) { ++headless::state().messageBoxAnswers; }
MenuSeen lastMenu() { return headless::state().menuSeen; }
MessageBoxSeen lastMessageBox() { return headless::state().messageBoxSeen; }

PixelRect clientArea(const Form& form) {
  const PixelRect size = form.clientPixels();
  return {form.native->outer.x, form.native->outer.y, size.width, size.height};
}

bool visible(const Form& form) { return form.native != nullptr && form.native->visible; }
bool nativeEnabled(const Form& form) { return form.native != nullptr && form.native->enabled; }

void settle() {}

void reset() {
  internal::discardAllForms();
  auto& state = headless::state();
  state = headless::State{};
}

}  // namespace forms::testing
