// A container's own widget: it paints its window-less children and passes presses on to them.
#pragma once

#include <QMouseEvent>
#include <QPaintEvent>

#include "native.h"

namespace forms::qt {

template <class Base>
class Surface : public Base {
 public:
  using Base::Base;

 protected:
  void paintEvent(QPaintEvent* event) override {
    Base::paintEvent(event);
    if (const Control* control = controlOf(this)) paintChildren(static_cast<const Container&>(*control), *this);
  }
  void mousePressEvent(QMouseEvent* event) override { mousePressed(*this, *event); }
  // The second press of a double-click reaches no handler.
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace forms::qt
