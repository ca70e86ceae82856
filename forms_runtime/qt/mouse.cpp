// Presses on a container's widget, passed to the forms layer as it counts buttons and keys.
#include <QMouseEvent>

#include <cmath>

#include "forms/events.h"
#include "native.h"

namespace forms::qt {

namespace {

std::int16_t buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
  }
}

std::int16_t shiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= vbAltMask;
  return static_cast<std::int16_t>(shift);
}

}  // namespace

void mousePressed(QWidget& surface, QMouseEvent& event) {
  event.accept();
  Control* control = controlOf(&surface);
  Container* container = control != nullptr ? control->asContainer() : nullptr;
  const std::int16_t button = buttonOf(event.button());
  if (container == nullptr || button == 0) return;
  // The pixel under the pointer, also where a scale factor makes positions fractional.
  const QPointF at = event.position();
  events::mouseDown(*container, static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())), button,
                    shiftOf(event.modifiers()));
}

}  // namespace forms::qt
