// Frames: a group box with the caption, holding window-less controls.
#include <QGroupBox>
#include <QString>

#include "container.h"
#include "native.h"

namespace forms::qt {

QWidget* make(Frame& frame, QWidget& parent) {
  return new Surface<QGroupBox>(QString::fromStdString(frame.caption()), &parent);
}

}  // namespace forms::qt
