// Window-less controls are painted back to front, so the front-most one ends on top.
#include "forms/paint.h"

#include <ranges>

namespace forms {

void paintWindowless(const Container& container, Painter& painter) {
  for (const Control* control : container.windowless() | std::views::reverse) {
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
      default:
        break;
    }
  }
}

}  // namespace forms
