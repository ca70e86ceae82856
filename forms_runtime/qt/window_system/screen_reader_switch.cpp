// A screen reader started after the program finds it: the accessibility switch of the session is
// heard, and Qt's bridge to the accessibility bus is turned on when it goes on.
//
// Qt 6.4 reads the switch (org.a11y.Status on the session bus) once, when the accessibility bus
// appears, and never again: a program started before the screen reader stayed off the accessibility
// bus until it was restarted. The backend listens to the switch's change signal, which costs no
// wake-up while nothing changes, and when it goes on connects Qt's bridge the way Qt connects it at
// start: it asks for the accessibility bus's address, hands it to Qt's connection object, and tells
// the bridge it is enabled.
//
// The accessibility bus can also go away under a running program (its launcher or the bus itself
// ended) and a new one come when the switch goes on again. Qt keeps its connection to the old bus by
// name and hands that one back when asked to connect again, and the bridge offers its objects on the
// bus it first met only. So when the bridge's connection is gone, the old connection is dropped, the
// new bus joined, and the bridge's objects offered there as Qt offers them at start: the accessible
// tree, its cache, the keyboard's event controller, the application embedded in the registry's
// desktop, and the registry's listeners heard again.
//
// A screen reader that runs as the program starts learns of its window from two events: the window's
// activation and the focus going to the sink. Qt's bridge sends them only once it is connected to the
// accessibility bus, which it asks for without waiting, and the window manager may activate the window
// before the answer comes. Where the window was already active when the bridge came on, both events
// are sent again then (ActiveWindowAnnouncer). A reader started later, whose switch turns the bridge on,
// looks for the active window and its focus itself as it starts, and is not told them twice.
#include "screen_reader_switch.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QVariant>
#include <QWidget>
#include <QtCore/private/qobject_p_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <QtGui/private/qspiapplicationadaptor_p.h>
#include <qpa/qplatformintegration.h>

#include <cstdio>
#include <utility>

#include "window_system.h"

namespace forms::qt {

namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

bool switchIsOn(const QVariantMap& status) {
  return status.value(QStringLiteral("IsEnabled")).toBool() ||
         status.value(QStringLiteral("ScreenReaderEnabled")).toBool();
}

// Qt's bridge on this platform; null where Qt has none (the offscreen platform).
QSpiAccessibleBridge* bridge() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration == nullptr ? nullptr : dynamic_cast<QSpiAccessibleBridge*>(integration->accessibility());
}

// Qt's object that holds the bridge's connection to the accessibility bus. It has no parent; it is
// the one that sends the bridge its enabledChanged signal, so it is found among the bridge's senders.
QObject* busConnectionOf(QSpiAccessibleBridge& spi) {
  QObjectPrivate::ConnectionData* connections = QObjectPrivate::get(&spi)->connections.loadRelaxed();
  if (connections == nullptr) return nullptr;
  for (QObjectPrivate::Connection* c = connections->senders; c != nullptr; c = c->next) {
    if (c->sender != nullptr && c->sender->inherits("DBusConnection")) return c->sender;
  }
  return nullptr;
}

// Qt's object that sends the keys to the registry keeps a copy of the connection it was made with.
// An explicit instantiation may name a private member, so the backend reaches that copy this way
// rather than by guessing at the object's layout.
struct KeyEventsBus {
  using type = QDBusConnection QSpiApplicationAdaptor::*;
  friend type reach(KeyEventsBus);
};
template <typename Tag, typename Tag::type Member>
struct Reach {
  friend typename Tag::type reach(Tag) { return Member; }
};
template struct Reach<KeyEventsBus, &QSpiApplicationAdaptor::dbusConnection>;

// Unchecked by the sanitizer: its check of the object's type needs type information that Qt keeps
// inside its library.
__attribute__((no_sanitize("vptr"))) void sendKeysOn(QObject& keys, const QDBusConnection& bus) {
  static_cast<QSpiApplicationAdaptor&>(keys).*reach(KeyEventsBus{}) = bus;
}

QObject* childNamed(QObject& parent, const char* className) {
  for (QObject* child : parent.findChildren<QObject*>()) {
    if (child->inherits(className)) return child;
  }
  return nullptr;
}

const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");

// The bridge's objects, made on the first bus it met, offered on the one it is connected to now.
// Nothing where the bridge made none yet: it makes them on the bus it has when it is enabled.
void offerOnNewBus(QSpiAccessibleBridge& spi, QDBusConnection bus) {
  auto* tree = spi.findChild<QDBusVirtualObject*>();
  QObject* cache = childNamed(spi, "QSpiDBusCache");
  if (tree == nullptr || cache == nullptr) return;
  bus.registerObject(QStringLiteral("/org/a11y/atspi/cache"), cache, QDBusConnection::ExportAdaptors);
  bus.registerObject(QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"), &spi,
                     QDBusConnection::ExportAdaptors);
  bus.registerVirtualObject(QStringLiteral("/org/a11y/atspi/accessible"), tree, QDBusConnection::SubPath);
  if (QObject* keys = childNamed(*tree, "QSpiApplicationAdaptor")) sendKeysOn(*keys, bus);
  const std::pair<const char*, const char*> listeners[] = {
      {"EventListenerRegistered", SLOT(eventListenerRegistered(QString, QString))},
      {"EventListenerDeregistered", SLOT(eventListenerDeregistered(QString, QString))}};
  for (const auto& [signal, slot] : listeners) {
    bus.connect(kRegistry, kRegistryPath, kRegistry, QString::fromLatin1(signal), tree, slot);
  }
  // Which events the registry's listeners want, asked of the new registry.
  QMetaObject::invokeMethod(tree, "eventListenerRegistered", Qt::DirectConnection, Q_ARG(QString, QString()),
                            Q_ARG(QString, QString()));
  // The application's root, embedded in the new registry's desktop.
  QDBusMessage embed = QDBusMessage::createMethodCall(kRegistry, kRoot, QStringLiteral("org.a11y.atspi.Socket"),
                                                      QStringLiteral("Embed"));
  QDBusArgument root;
  root.beginStructure();
  root << bus.baseService() << QDBusObjectPath(kRoot);
  root.endStructure();
  embed << QVariant::fromValue(root);
  bus.call(embed, QDBus::NoBlock);
}

// Set while the switch turns the bridge on for a screen reader that started after the program.
bool readerLooksForItself = false;

}  // namespace

ActiveWindowAnnouncer::ActiveWindowAnnouncer(QObject* application) : QObject(application) {
  QAccessible::installActivationObserver(this);
}

ActiveWindowAnnouncer::~ActiveWindowAnnouncer() { QAccessible::removeActivationObserver(this); }

// Qt tells the observers each time the bridge is told it is enabled, on again as well.
void ActiveWindowAnnouncer::accessibilityActiveChanged(bool active) {
  const bool cameOn = active && !active_;
  active_ = active;
  if (!cameOn || readerLooksForItself || QApplication::activeWindow() == nullptr) return;
  // Sent once the bridge has finished coming on: it learns which events the registry's listeners
  // want after it has told the observers.
  QMetaObject::invokeMethod(this, "announce", Qt::QueuedConnection);
}

void ActiveWindowAnnouncer::announce() {
  QWidget* window = QApplication::activeWindow();
  QSpiAccessibleBridge* spi = bridge();
  if (window == nullptr || spi == nullptr || !QAccessible::isActive()) return;
  auto* tree = spi->findChild<QDBusVirtualObject*>();
  QObject* application = tree == nullptr ? nullptr : childNamed(*tree, "QSpiApplicationAdaptor");
  if (application == nullptr) return;
  QMetaObject::invokeMethod(application, "windowActivated", Qt::DirectConnection, Q_ARG(QObject*, window),
                            Q_ARG(bool, true));
  if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == window) {
    QAccessibleEvent focused(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
  }
}

ScreenReaderSwitch::ScreenReaderSwitch(QObject* parent) : QObject(parent) {
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected() || bridge() == nullptr) return;
  session.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  // A launcher started again comes with the switch as the desktop's setting has it, already on
  // where a screen reader turned it on before: it is read as the launcher comes. A launcher that
  // goes takes its bus along, or leaves it to end alone: whatever connection there is then, it is to
  // a bus no screen reader will use again.
  auto* launcher = new QDBusServiceWatcher(
      kService, session, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
  connect(launcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
    late_ = true;
    readStatus();
  });
  connect(launcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { busGone_ = true; });
  // Read once more: the switch may have gone on between Qt's own reading and the lines above.
  readStatus();
}

void ScreenReaderSwitch::readStatus() {
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
  get << kStatus;
  QDBusConnection::sessionBus().callWithCallback(get, this, SLOT(statusRead(QVariantMap)), SLOT(failed(QDBusError)));
}

void ScreenReaderSwitch::propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
  if (interface != kStatus || !switchIsOn(changed)) return;
  late_ = true;
  switchedOn();
}

void ScreenReaderSwitch::statusRead(const QVariantMap& status) {
  if (switchIsOn(status)) switchedOn();
}

void ScreenReaderSwitch::switchedOn() {
  QSpiAccessibleBridge* spi = bridge();
  if (spi == nullptr) return;
  if (spi->dBusConnection().isConnected() && !busGone_) {
    enable(*spi);
    return;
  }
  QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetAddress"));
  QDBusConnection::sessionBus().callWithCallback(ask, this, SLOT(addressRead(QString)), SLOT(failed(QDBusError)));
}

void ScreenReaderSwitch::addressRead(const QString& address) {
  // Qt's connection object tells the bridge itself when it is connected to a bus while it counts as
  // enabled.
  const QScopedValueRollback<bool> reader(readerLooksForItself, late_);
  QSpiAccessibleBridge* spi = bridge();
  if (spi == nullptr || address.isEmpty()) return;
  if (!spi->dBusConnection().isConnected() || busGone_) {
    busGone_ = false;
    QObject* connection = busConnectionOf(*spi);
    // A bus that went away: Qt would hand its dead connection back under the same name.
    QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
    if (connection == nullptr ||
        !QMetaObject::invokeMethod(connection, "connectA11yBus", Qt::DirectConnection, Q_ARG(QString, address)) ||
        !spi->dBusConnection().isConnected()) {
      std::fprintf(stderr, "quorb: cannot connect to the accessibility bus\n");
      return;
    }
    offerOnNewBus(*spi, spi->dBusConnection());
  }
  enable(*spi);
}

void ScreenReaderSwitch::enable(QSpiAccessibleBridge& spi) const {
  const QScopedValueRollback<bool> reader(readerLooksForItself, late_);
  spi.enabledChanged(true);
}

// No accessibility bus on this session: nothing to turn on.
void ScreenReaderSwitch::failed(const QDBusError&) {}

namespace {

// Sees the first paint of any widget, then goes: from the first moment after it that the program has
// nothing to do, the switch is watched.
class AfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QObject* application = parent();
      QObject::connect(
          QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, application,
          [application] { new ScreenReaderSwitch(application); }, Qt::SingleShotConnection);
      deleteLater();
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

void watchScreenReaderSwitch(QObject& application) {
  new ActiveWindowAnnouncer(&application);
  application.installEventFilter(new AfterFirstPaint(&application));
}

}  // namespace forms::qt
