// The windowed controls inside a container: each made as a child of its container's widget, and bound.
#include "container.h"

namespace forms::qt {

void makeChildren(Container& container, QWidget& parent) {
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    QWidget* widget = visitWindowedChild(*child, [&parent](auto& control) { return make(control, parent); });
    if (widget == nullptr) continue;
    const PixelRect rect = child->pixelRect();
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
    bind(*child, widget);
    if (Container* inner = child->asContainer()) makeChildren(*inner, *widget);
  }
}

}  // namespace forms::qt
