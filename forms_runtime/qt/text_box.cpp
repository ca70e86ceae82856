// Text boxes: a line edit, or a plain-text edit for multi-line boxes; their text and the focus.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRect>
#include <QSignalBlocker>
#include <QString>
#include <QStyleHints>

#include <optional>

#include "forms/backend.h"
#include "forms/events.h"
#include "native.h"

namespace forms::qt {

namespace {

// Whether no part of a widget falls inside its window's client area as it is sized now.
bool outsideItsWindow(const QWidget& widget) {
  QRect area = widget.rect();
  for (const QWidget* child = &widget; child->parentWidget() != nullptr; child = child->parentWidget()) {
    area = area.translated(child->pos()) & child->parentWidget()->rect();
  }
  return area.isEmpty();
}

// The keys the program may take: Return (or the keypad's Enter), and Shift+F10, which Qt itself
// leaves alone. The context-menu key reaches the box as a context-menu event from the keyboard.
std::optional<Key> programKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
  if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && held == Qt::NoModifier) return Key::Return;
  if (event.key() == Qt::Key_F10 && held == Qt::ShiftModifier) return Key::ContextMenu;
  return std::nullopt;
}

// The middle button pastes nothing into a box: with no X selection to paste, Qt's paste into a
// plain-text edit crashes. A press on a box stays the box's, whatever it did with it: one it ignored (the
// right button) would reach the container below, and the pictures' handlers there.
template <class Base>
class Edit : public Base {
 public:
  using Base::Base;

 protected:
  // A key the program takes is swallowed, so that the box's own menu never opens from the keyboard.
  // A key held down repeats: only its first press counts, as a held mouse button presses once.
  bool event(QEvent* event) override {
    std::optional<Key> key;
    if (event->type() == QEvent::KeyPress) {
      key = programKey(*static_cast<QKeyEvent*>(event));
      if (key && static_cast<QKeyEvent*>(event)->isAutoRepeat() && takesKeys()) return true;
    } else if (event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
      key = Key::ContextMenu;
    }
    if (key) {
      Control* control = controlOf(this);
      if (control != nullptr && events::keyDown(*control, *key)) {
        event->accept();
        return true;
      }
    }
    return Base::event(event);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::MiddleButton) Base::mousePressEvent(event);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::MiddleButton) Base::mouseReleaseEvent(event);
    event->accept();
  }

  // A box that lies outside the window's client area, like the main window's focus sink, holds the
  // focus without a caret anyone can see: its caret does not blink, so an idle program never wakes.
  void focusInEvent(QFocusEvent* event) override {
    if (outsideItsWindow(*this) && restoreFlashTime_ < 0) {
      restoreFlashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
      QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    Base::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    if (restoreFlashTime_ >= 0) {
      QGuiApplication::styleHints()->setCursorFlashTime(restoreFlashTime_);
      restoreFlashTime_ = -1;
    }
    Base::focusOutEvent(event);
  }

 private:
  // An Edit is made only for a text box, so whatever it stands for is one.
  bool takesKeys() const {
    const auto* box = static_cast<const TextBox*>(controlOf(this));
    return box != nullptr && box->KeyDown != nullptr;
  }

  int restoreFlashTime_ = -1;
};

void setColors(QWidget& widget, const TextBoxProps& props) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, toQColor(props.backColor));
  palette.setColor(QPalette::Text, toQColor(props.foreColor));
  if (!props.hideSelection) {
    // The selection stays as visible without the focus as with it.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
      palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
  }
  widget.setPalette(palette);
}

QWidget* makeMultiLine(const TextBoxProps& props, QWidget& parent) {
  auto* edit = new Edit<QPlainTextEdit>(&parent);
  if (!props.border) edit->setFrameShape(QFrame::NoFrame);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Text that does not fit is cut off: no scroll bars, and setting the text leaves it at the top.
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    // The layout hears of the margin all the same; the box's own handler of the change would ask
    // whether a screen reader listens, which is left until the window shows (see accessibility.cpp).
    const QSignalBlocker quiet(edit->document());
    edit->document()->setDocumentMargin(1);
  }
  edit->setTabChangesFocus(true);
  return edit;
}

QWidget* makeSingleLine(const TextBoxProps& props, QWidget& parent) {
  auto* edit = new Edit<QLineEdit>(&parent);
  edit->setFrame(props.border);
  return edit;
}

}  // namespace

QWidget* make(TextBox& box, QWidget& parent) {
  QWidget* widget = box.props().multiLine ? makeMultiLine(box.props(), parent) : makeSingleLine(box.props(), parent);
  setColors(*widget, box.props());
  widget->setFocusPolicy(Qt::StrongFocus);
  return widget;
}

}  // namespace forms::qt

namespace forms::backend {

void setText(TextBox& box, const std::string& text) {
  QWidget* widget = qt::widgetOf(box);
  const QString content = QString::fromStdString(text);
  if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
    lines->setPlainText(content);
  } else {
    static_cast<QLineEdit*>(widget)->setText(content);
  }
}

std::string text(const TextBox& box) {
  QWidget* widget = qt::widgetOf(box);
  if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) return lines->toPlainText().toStdString();
  return static_cast<QLineEdit*>(widget)->text().toStdString();
}

void setFocus(Control& control) {
  // A window that is not active yet gives this control the focus when it becomes active.
  qt::widgetOf(control)->setFocus(Qt::OtherFocusReason);
}

Control* focusedControl() { return qt::controlOf(QApplication::focusWidget()); }

}  // namespace forms::backend
