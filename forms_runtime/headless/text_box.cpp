// Headless text boxes keep their text in their native struct.
#include "forms/backend.h"
#include "native.h"

namespace forms::backend {

void setText(TextBox& box, const std::string& text) { box.native()->text = text; }
std::string text(const TextBox& box) { return box.native()->text; }

void announce(TextBox&, const std::string& text) {
  headless::Announced& announced = headless::state().announced;
  ++announced.count;
  announced.last = text;
}

// No window system keeps a focus here: the run time's own record of it is the only one.
void setFocus(Control&) {}
Control* focusedControl() { return nullptr; }

}  // namespace forms::backend

namespace forms::headless {

const Announced& announced() { return state().announced; }

}  // namespace forms::headless
