// Pop-up menus: a blocking menu at the pointer whose items answer to the left button only.
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QString>

#include "forms/backend.h"
#include "forms/internal.h"
#include "native.h"

namespace forms::qt {

namespace {

class PopupMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  // Other buttons do nothing on an item; a press outside the menu still dismisses it.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton && rect().contains(event->position().toPoint())) {
      event->accept();
      return;
    }
    QMenu::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) {
      event->accept();
      return;
    }
    QMenu::mouseReleaseEvent(event);
  }
};

}  // namespace

}  // namespace forms::qt

namespace forms::backend {

int popupMenu(Form& form, Menu& menu) {
  qt::PopupMenu popup(qt::widgetOf(form));
  for (const MenuItem* item : menu.items()) popup.addAction(QString::fromStdString(item->caption()));
  internal::callHook(internal::HookPoint::MenuShown, &popup);
  const QAction* chosen = popup.exec(QCursor::pos());
  return chosen == nullptr ? -1 : static_cast<int>(popup.actions().indexOf(chosen));
}

}  // namespace forms::backend
