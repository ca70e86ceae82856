// Command buttons: a push button whose click reaches the button's Click handler.
#include <QKeyEvent>
#include <QPushButton>
#include <QString>

#include "forms/events.h"
#include "native.h"

namespace forms::qt {

namespace {

class CommandButtonWidget : public QPushButton {
 public:
  CommandButtonWidget(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &CommandButtonWidget::clickedByUser);
  }

 protected:
  // Enter presses the focused button, as Space does.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }

 private:
  void clickedByUser() {
    if (Control* control = controlOf(this)) events::click(static_cast<CommandButton&>(*control));
  }
};

}  // namespace

QWidget* make(CommandButton& button, QWidget& parent) {
  return new CommandButtonWidget(QString::fromStdString(button.caption()), &parent);
}

}  // namespace forms::qt
