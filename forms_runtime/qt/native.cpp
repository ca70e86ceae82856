// Which control each widget stands for: a control's Native, made when its widget is bound to it and
// deleted when it is unbound.
#include "native.h"

#include <QString>

#include <unordered_map>

#include "forms/internal.h"

namespace forms::qt {

namespace {

std::unordered_map<const QWidget*, Control*>& registry() {
  static std::unordered_map<const QWidget*, Control*> controls;
  return controls;
}

}  // namespace

Control* controlOf(const QWidget* widget) {
  const auto found = registry().find(widget);
  return found == registry().end() ? nullptr : found->second;
}

void bind(Control& control, QWidget* widget) {
  // Named as the control, so that tools and benchmarks find a widget by the layout's name.
  widget->setObjectName(QString::fromStdString(control.name()));
  internal::setNative(control, new Native{widget});
  registry()[widget] = &control;
  bindForScreenReaders(control, *widget);
}

}  // namespace forms::qt

namespace forms::backend {

void destroyNative(Native* native) {
  if (native == nullptr) return;
  qt::registry().erase(native->widget.data());
  delete native;
}

}  // namespace forms::backend

namespace forms::qt {

QWidget* widgetOf(const Control& control) {
  return control.native() == nullptr ? nullptr : control.native()->widget.data();
}

}  // namespace forms::qt
