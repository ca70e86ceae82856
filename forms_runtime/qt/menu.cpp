// Pop-up menus: a blocking menu at the pointer whose items answer to the left button only.
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QString>

#include "forms/backend.h"
#include "forms/internal.h"
#include "modal_shown.h"
#include "native.h"

namespace forms::qt {

namespace {

class PopupMenu : public QMenu {
 public:
  using QMenu::QMenu;
  bool firstCurrent = false;  // its first item becomes current as it shows

 protected:
  // Made current once shown, the item is what the menu tells a screen reader has the focus.
  void showEvent(QShowEvent* event) override {
    QMenu::showEvent(event);
    if (firstCurrent && !actions().isEmpty()) setActiveAction(actions().front());
  }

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

int popupMenu(Form& form, Menu& menu, std::optional<Point> at) {
  QWidget* surface = qt::widgetOf(form);
  qt::PopupMenu popup(surface);
  for (const MenuItem* item : menu.items()) popup.addAction(QString::fromStdString(item->caption()));
  QPoint place = QCursor::pos();
  if (at) {
    place = surface->mapToGlobal(QPoint(at->x, at->y));
    // Current from the start, so that a screen reader reads it out as the menu opens.
    popup.firstCurrent = true;
  }
  MenuShown shown{popup, at};
  internal::callHook(internal::HookPoint::MenuShown, &shown);
  const QAction* chosen = popup.exec(place);
  return chosen == nullptr ? -1 : static_cast<int>(popup.actions().indexOf(chosen));
}

}  // namespace forms::backend
