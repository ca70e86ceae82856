// Forms as top-level widgets: their windowed controls, showing and enabling.
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QString>
#include <QWindow>

#include <vector>

#include "container.h"
#include "forms/backend.h"
#include "forms/events.h"
#include "forms/internal.h"
#include "native.h"
#include "window_system/placement.h"
#include "window_system/window_system.h"

namespace forms::qt {

namespace {

class FormWindow : public Surface<QWidget> {
 public:
  FormWindow() : Surface<QWidget>(nullptr) {}

  // The form's placement on the screen lives as long as its window.
  Placement& placement() { return *placement_; }
  // The unseen widget that reads a live box's text out, made when first needed (see announcement.cpp).
  QWidget& announcer() {
    if (!announcer_) announcer_ = makeAnnouncer(*this);
    return *announcer_;
  }
  // The control that had the focus when the form was disabled, to get it back.
  QPointer<QWidget> focusWhenDisabled;

 protected:
  // The frame's close button: a disabled form refuses, an allowed close unloads the form.
  void closeEvent(QCloseEvent* event) override {
    Control* control = controlOf(this);
    if (control == nullptr || events::closeRequested(static_cast<Form&>(*control))) {
      event->accept();
    } else {
      event->ignore();
    }
  }

 private:
  std::unique_ptr<Placement> placement_ = makePlacement(*this);
  QPointer<QWidget> announcer_;
};

QWidget* window(const Form& form) { return form.native()->widget; }
FormWindow& formWindow(const Form& form) { return *static_cast<FormWindow*>(window(form)); }

// A pop-up menu takes the focus from its form's window with this reason. Qt tells a screen reader
// then that the window's active state changed, and reads the state back while the form is still
// the active window, so that the reader hears the form activated again under the menu's first
// item. The window is not told: the form stays active while its menu is up, and nothing changed.
class MenuFocusFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    return event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
  }
};

}  // namespace

}  // namespace forms::qt

namespace forms::backend {

using qt::window;

void createForm(Form& form) {
  auto* created = new qt::FormWindow;
  created->setWindowTitle(QString::fromStdString(form.props().caption));
  if (!form.props().icon.empty()) created->setWindowIcon(qt::icon(form.props().icon));
  created->setFont(qt::controlFont());
  const PixelRect client = form.clientPixels();
  created->resize(client.width, client.height);
  qt::bind(form, created);
  qt::makeChildren(form, *created);
  const std::vector<Control*> order = form.tabOrder();
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(qt::widgetOf(*order[i - 1]), qt::widgetOf(*order[i]));
}

void destroyForm(Form& form) {
  QWidget* widget = window(form);
  // The widgets stop standing for their controls before they hide: the focus leaving them must not
  // reach a form that is going away.
  internal::releaseNatives(form);
  if (widget == nullptr) return;
  qt::stopWatchingClientReports(*widget);
  widget->hide();
  // Destruction may come from inside one of the widgets' own events (a click on Back, the Exit item).
  widget->deleteLater();
}

void showForm(Form& form) {
  // Never moved before: the window manager places it.
  QWidget* widget = window(form);
  // Scaled by Qt, the window asks for a resize increment of one logical pixel in device pixels (2 at 1.5),
  // counted from its base size; a window manager then rounds the client's size down to a step of it. With
  // the design's size as the base, the client keeps that size to the device pixel. Window managers take
  // the base size as the smallest one where no smallest is given: one of a pixel leaves the window free
  // to shrink. Qt hands these on only to a window that exists, so the window is made first.
  widget->winId();
  const PixelRect client = form.clientPixels();
  widget->setBaseSize(client.width, client.height);
  widget->setMinimumSize(1, 1);
  // The window is mapped before its controls show, and before they are named: the first question
  // whether a screen reader listens, which makes Qt's bridge to the accessibility bus with its requests
  // to the session bus, then comes while the window system maps the window (see accessibility.cpp).
  std::vector<QWidget*> controls;
  for (QObject* child : widget->children()) {
    auto* inner = qobject_cast<QWidget*>(child);
    if (inner != nullptr && !inner->isWindow() && !inner->isHidden()) {
      inner->setAttribute(Qt::WA_WState_Hidden, true);
      controls.push_back(inner);
    }
  }
  widget->show();
  for (QWidget* inner : controls) inner->setVisible(true);
  for (QWidget* inner : widget->findChildren<QWidget*>()) {
    if (const Control* control = qt::controlOf(inner)) qt::nameForScreenReaders(*control, *inner);
  }
  widget->windowHandle()->installEventFilter(new qt::MenuFocusFilter(widget));
  for (auto changed : {&QWindow::xChanged, &QWindow::yChanged}) {
    QObject::connect(widget->windowHandle(), changed, widget, [widget] { qt::positionReported(widget); });
  }
}

// Qt takes the focus away from a window's controls as it disables them, and gives it to the first in
// its own focus chain when the window is enabled and active again; the control that had it gets it
// back instead, so that the keys the user pressed there before still work there.
void setEnabled(Form& form, bool enabled) {
  qt::FormWindow& widget = qt::formWindow(form);
  if (!enabled && widget.isEnabled()) widget.focusWhenDisabled = widget.focusWidget();
  widget.setEnabled(enabled);
  if (enabled && widget.focusWhenDisabled) {
    widget.focusWhenDisabled->setFocus(Qt::OtherFocusReason);
    widget.focusWhenDisabled = nullptr;
  }
}

void announce(TextBox& box, const std::string& text) {
  qt::announce(qt::formWindow(box.form()).announcer(), QString::fromStdString(text));
}

}  // namespace forms::backend
