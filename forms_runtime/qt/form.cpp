// Forms as top-level widgets: their windowed controls, showing, enabling, moving and the frame hold.
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QString>
#include <QWindow>

#include <algorithm>

#include <chrono>
#include <thread>

#include "forms/backend.h"
#include "forms/events.h"
#include "forms/internal.h"
#include "native.h"
#include "container.h"

namespace forms::qt {

namespace {

class FormWindow : public Surface<QWidget> {
 public:
  FormWindow() : Surface<QWidget>(nullptr) {}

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
};

QWidget* window(const Form& form) { return form.native->widget; }

// The window system reported where a form's window now is. Reports of the form's own moves arrive
// late and in order: each confirms the moves up to it. Any other report (the user dragged the window,
// or the window manager placed it elsewhere) is where the window is, whatever was asked before.
void positionReported(const QWidget* widget) {
  Control* control = controlOf(widget);
  if (control == nullptr || widget->windowHandle() == nullptr) return;
  std::deque<QPoint>& unconfirmed = control->native->unconfirmedMoves;
  const QPoint reported = widget->windowHandle()->framePosition();
  const auto confirmed = std::find(unconfirmed.begin(), unconfirmed.end(), reported);
  unconfirmed.erase(unconfirmed.begin(), confirmed == unconfirmed.end() ? confirmed : confirmed + 1);
}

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
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(qt::widgetOf(*order[i - 1]), qt::widgetOf(*order[i]));
}

void destroyForm(Form& form) {
  QWidget* widget = window(form);
  qt::unbindChildren(form);
  qt::unbind(form);
  if (widget == nullptr) return;
  widget->hide();
  // Destruction may come from inside one of the widgets' own events (a click on Back, the Exit item).
  widget->deleteLater();
}

void showForm(Form& form) {
  // Never moved before: the window manager places it.
  QWidget* widget = window(form);
  widget->show();
  for (auto changed : {&QWindow::xChanged, &QWindow::yChanged}) {
    QObject::connect(widget->windowHandle(), changed, widget, [widget] { qt::positionReported(widget); });
  }
}

void setEnabled(Form& form, bool enabled) { window(form)->setEnabled(enabled); }

Point outerPosition(const Form& form) {
  // Reports of earlier moves may still be on their way; the last move asked for is where the window goes.
  const std::deque<QPoint>& unconfirmed = form.native->unconfirmedMoves;
  const QPoint outer = unconfirmed.empty() ? window(form)->frameGeometry().topLeft() : unconfirmed.back();
  return {outer.x(), outer.y()};
}

void moveTo(Form& form, Point outer) {
  std::deque<QPoint>& unconfirmed = form.native->unconfirmedMoves;
  if (unconfirmed.size() == 64) unconfirmed.pop_front();  // a window system that never reports back
  unconfirmed.emplace_back(outer.x, outer.y);
  window(form)->move(outer.x, outer.y);
}

void holdFrame(Form& form) {
  qt::flushToWindowSystem();
  internal::callHook(internal::HookPoint::MoveApplied, &form);
  const QScreen* screen = window(form)->screen();
  const double rate = screen != nullptr && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / rate));
}

}  // namespace forms::backend
