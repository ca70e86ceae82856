// Window-less controls are painted back to front, so the front-most one ends on top.
#include "forms/paint.h"

namespace forms {

// Walks the container's front-to-back list in reverse and hands each control to the painter in
// pixels, so that a later call covers an earlier one where they overlap. The control's kind
// selects the painter's primitive.
void paintWindowless(const Container& container, Painter& painter) {
  const std::vector<Control*> frontToBack = container.windowless();
  for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
    const Control* control = *it;
    // The kind must match the object's real class, since the static_casts below check nothing.
    switch (control->kind()) {
      case ControlKind::Image:
        painter.drawPicture(static_cast<const Image*>(control)->picture(), control->pixelRect());
        break;
      case ControlKind::Shape: {
        const auto* shape = static_cast<const Shape*>(control);
        painter.fillEllipse(shape->circle(), shape->props().fillColor, shape->props().borderColor);
        break;
      }
      case ControlKind::Label: {
        const auto& props = static_cast<const Label*>(control)->props();
        painter.drawText(control->pixelRect(), props.caption, props.foreColor, props.backColor);
        break;
      }
      default: break;
    }
  }
}

}  // namespace forms
