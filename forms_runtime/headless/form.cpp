// Headless forms: stored geometry, visibility and enabled flags, no window system.
#include "forms/backend.h"
#include "forms/desktop.h"
#include "forms/internal.h"
#include "native.h"

namespace forms::headless {

State& state() {
  static State instance;
  return instance;
}

const std::vector<Step>& steps() { return state().steps; }
void clearSteps() { state().steps.clear(); }
void setReducedMotion(bool reduced) { state().reducedMotion = reduced; }

}  // namespace forms::headless

namespace forms::backend {

void createForm(Form& form) {
  internal::setNative(form, new Native);
  form.forEachWindowed([](Control& control) { internal::setNative(control, new Native); });
}

// There are no windows to destroy.
void destroyForm(Form&) {}

void destroyNative(Native* native) { delete native; }

void showForm(Form& form) {
  // Default placement cascades new windows down and to the right, as window systems do.
  const int step = desktop::cascadeOffset(headless::state().placed++);
  form.native()->outer = {100 + step, 80 + step};
  form.native()->visible = true;
}

void setEnabled(Form& form, bool enabled) { form.native()->enabled = enabled; }

Point outerPosition(const Form& form) { return form.native()->outer; }

void moveTo(Form& form, Point outer) {
  form.native()->outer = outer;
  headless::state().steps.push_back({headless::Step::Move, outer});
}

void holdFrame(Form& form) { headless::state().steps.push_back({headless::Step::Hold, form.native()->outer}); }

bool reducedMotion() { return headless::state().reducedMotion; }

}  // namespace forms::backend
