// The windowed controls inside a container: each made as a child of its container's widget, and bound.
#include "container.h"

namespace forms::qt {

void makeChildren(Container& container, QWidget& parent) {
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    QWidget* widget = nullptr;
    switch (child->kind()) {
      case ControlKind::PictureBox: widget = makePictureBox(static_cast<PictureBox&>(*child), parent); break;
      case ControlKind::Frame: widget = makeFrame(static_cast<Frame&>(*child), parent); break;
      case ControlKind::TextBox: widget = makeTextBox(static_cast<TextBox&>(*child), parent); break;
      case ControlKind::CommandButton:
        widget = makeCommandButton(static_cast<CommandButton&>(*child), parent);
        break;
      default: continue;
    }
    const PixelRect rect = child->pixelRect();
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
    bind(*child, widget);
    if (Container* inner = child->asContainer()) makeChildren(*inner, *widget);
  }
}

}  // namespace forms::qt
