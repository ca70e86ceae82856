// Picture boxes: a plain widget in the box's colour, with no border, holding window-less controls.
#include "native.h"
#include "surface.h"

namespace forms::qt {

QWidget* makePictureBox(PictureBox& box, QWidget& parent) {
  auto* widget = new Surface<QWidget>(&parent);
  setBackground(*widget, box.backColor());
  return widget;
}

}  // namespace forms::qt
