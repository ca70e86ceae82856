// Headless text boxes keep their text in their native struct.
#include "forms/backend.h"
#include "state.h"

namespace forms::backend {

void setText(TextBox& box, const std::string& text) { box.native->text = text; }
std::string text(const TextBox& box) { return box.native->text; }

void setFocus(Control& control) { headless::state().focus = &control; }
Control* focusedControl() { return headless::state().focus; }

}  // namespace forms::backend
