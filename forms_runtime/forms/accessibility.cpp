// The accessible view of the control tree, built once for every backend.
#include "forms/accessibility.h"

#include <algorithm>

#include "forms/events.h"
#include "forms/form.h"
#include "forms/runtime.h"

namespace forms::accessibility {

namespace {

// The part of a container's client area that its children can show in.
PixelRect clientOf(const Container& container) {
  if (container.kind() == ControlKind::Form) return static_cast<const Form&>(container).clientPixels();
  const PixelRect outer = container.pixelRect();
  // Children are placed from the container's own corner, so its position is dropped and its size
  // kept.
  return {0, 0, outer.width, outer.height};
}

PixelRect intersect(PixelRect a, PixelRect b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const int right = std::min(a.right(), b.right());
  const int bottom = std::min(a.bottom(), b.bottom());
  // Rectangles that don't overlap get a size of 0, not a negative one: spans 0 to 100 and 120 to
  // 150 give left 120, right 100, width 0. press relies on this to refuse an element that is
  // wholly cut off.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

std::optional<Role> role(const Control& control) {
  if (control.kind() == ControlKind::Form && static_cast<const Form&>(control).props().readInFull) return Role::Alert;
  return control.facts().role;
}

std::string name(const Control& control) {
  if (!control.accessibleName().empty()) return control.accessibleName();
  switch (control.kind()) {
    case ControlKind::Form: return static_cast<const Form&>(control).props().caption;
    case ControlKind::Frame: return static_cast<const Frame&>(control).caption();
    case ControlKind::CommandButton: return static_cast<const CommandButton&>(control).caption();
    case ControlKind::Label: return static_cast<const Label&>(control).props().caption;
    default: return {};
  }
}

std::vector<Element> elements(const Container& container) {
  std::vector<Element> result;
  const PixelRect client = clientOf(container);
  for (Control* control : container.windowless()) {
    const std::optional<Role> role = control->facts().role;
    if (!role) continue;
    const MouseDownHandler* handler = control->mouseDownHandler();
    // A handler can be present but empty, so both the pointer and what it points to are tested.
    const bool pressable = handler != nullptr && static_cast<bool>(*handler);
    result.push_back({control, *role, name(*control), intersect(control->pixelRect(), client), pressable});
  }
  return result;
}

bool press(const Element& element) {
  Control& control = *element.control;
  // The state is checked at the time of the press, because the form may have been disabled since
  // elements built the list. The element holds a plain pointer, so its control must still exist.
  if (!element.pressable || ended() || !control.form().Enabled() || element.rect.width == 0 ||
      element.rect.height == 0) {
    return false;
  }
  const PixelRect at = element.rect;
  // The press goes to the container, in its client coordinates. A place at 72, 254 of 304 by 130
  // is pressed at 224, 319.
  events::mouseDown(*control.container(), at.left + at.width / 2, at.top + at.height / 2, vbLeftButton, 0);
  return true;
}

}  // namespace forms::accessibility
