// Reading a live box's new text out to a screen reader: an unseen notification that shows with the text.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include "native.h"

namespace forms::qt {

namespace {

// Orca reads an object with the notification role by itself when it becomes showing, wherever the
// focus is; it drops the text changes of a box without the focus. The widget paints nothing and
// lies behind the form's other controls, so nobody sees it.
class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget& form) : QWidget(&form) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    lower();
  }
  QString text;
};

class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<const Announcer*>(widget())->text;
    return {};
  }
};

QAccessibleInterface* announcerFactory(const QString&, QObject* object) {
  if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  return nullptr;
}

}  // namespace

void installAnnouncements() { QAccessible::installFactory(announcerFactory); }

QWidget* makeAnnouncer(QWidget& form) { return new Announcer(form); }

void announce(QWidget& announcer, const QString& text) {
  announcer.hide();
  static_cast<Announcer&>(announcer).text = text;
  // Shown from the event loop, once the handler has left the focus where it goes: a focus the
  // screen reader hears after the text would cut it off.
  QMetaObject::invokeMethod(&announcer, "show", Qt::QueuedConnection);
}

}  // namespace forms::qt
