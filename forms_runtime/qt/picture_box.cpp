// Picture boxes: a plain widget with no border, painted in the box's colour, holding window-less controls.
#include "container.h"
#include "native.h"

namespace forms::qt {

QWidget* make(PictureBox&, QWidget& parent) { return new Surface<QWidget>(&parent); }

}  // namespace forms::qt
