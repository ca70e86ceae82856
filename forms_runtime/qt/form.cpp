// Forms as top-level widgets: their windowed controls, showing and enabling.
#include <QApplication>
#include <QCloseEvent>
#include <QString>
#include <QWindow>

#include "forms/backend.h"
#include "forms/events.h"
#include "native.h"
#include "surface.h"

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

void makeChildren(Container& container, QWidget& parent) {
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    QWidget* widget = nullptr;
    switch (child->kind()) {
      case ControlKind::PictureBox: widget = makePictureBox(static_cast<PictureBox&>(*child), parent); break;
      case ControlKind::Frame: widget = makeFrame(static_cast<Frame&>(*child), parent); break;
      case ControlKind::TextBox: widget = makeTextBox(static_cast<TextBox&>(*child), parent); break;
      case ControlKind::CommandButton:
        widget = makeCommandButton(static_cast<CommandButton&>(*child), parent);
        break;
      default: continue;
    }
    const PixelRect rect = child->pixelRect();
    widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
    bind(*child, widget);
    if (child->kind() == ControlKind::PictureBox || child->kind() == ControlKind::Frame) {
      makeChildren(static_cast<Container&>(*child), *widget);
    }
  }
}

void unbindChildren(Container& container) {
  for (Control* child : container.children()) {
    if (!child->windowed()) continue;
    if (child->kind() == ControlKind::PictureBox || child->kind() == ControlKind::Frame) {
      unbindChildren(static_cast<Container&>(*child));
    }
    unbind(*child);
  }
}

QWidget* window(const Form& form) { return form.native->widget; }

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
  Control* focus = qt::runtime().focus;
  if (focus != nullptr && &focus->form() == &form) qt::runtime().focus = nullptr;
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
  const std::vector<Control*> order = form.tabOrder();
  if (!order.empty()) setFocus(*order.front());
}

void setEnabled(Form& form, bool enabled) { window(form)->setEnabled(enabled); }

}  // namespace forms::backend
