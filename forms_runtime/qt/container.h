// What every container (form, picture box, frame) shares: its widget paints its background and its
// window-less children and passes presses on to them; container.cpp makes its windowed children.
#pragma once

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "native.h"

namespace forms::qt {

template <class Base>
class Surface : public Base {
 public:
  using Base::Base;

 protected:
  // The background is painted, not put in the widget's palette: a palette of its own would give every
  // widget inside new keys in the style's pixmap cache, so each Help window would add entries to it.
  void paintEvent(QPaintEvent* event) override {
    const Control* control = controlOf(this);
    const Container* container = control != nullptr ? control->asContainer() : nullptr;
    if (container != nullptr) QPainter(this).fillRect(event->rect(), toQColor(container->backColor()));
    Base::paintEvent(event);
    if (container != nullptr) paintChildren(*container, *this, event->region());
  }
  void mousePressEvent(QMouseEvent* event) override { mousePressed(*this, *event); }
  // The second press of a double-click reaches no handler.
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

// Makes the widgets of a container's windowed controls inside its widget, placed as the layout says.
void makeChildren(Container& container, QWidget& parent);

}  // namespace forms::qt
