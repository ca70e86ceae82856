// Frames: a group box with the caption, holding window-less controls.
#include <QGroupBox>
#include <QString>

#include "native.h"
#include "surface.h"

namespace forms::qt {

QWidget* makeFrame(Frame& frame, QWidget& parent) {
  auto* widget = new Surface<QGroupBox>(QString::fromStdString(frame.caption()), &parent);
  setBackground(*widget, frame.backColor());
  return widget;
}

}  // namespace forms::qt
