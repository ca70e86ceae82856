// A screen reader started after the program finds it: the accessibility switch of the session is
// heard, and Qt's bridge to the accessibility bus is turned on when it goes on.
//
// Qt 6.4 reads the switch (org.a11y.Status on the session bus) once, when the accessibility bus
// appears, and never again: a program started before the screen reader stayed off the accessibility
// bus until it was restarted. The backend listens to the switch's change signal, which costs no
// wake-up while nothing changes, and when it goes on connects Qt's bridge the way Qt connects it at
// start: it asks for the accessibility bus's address, hands it to Qt's connection object, and tells
// the bridge it is enabled.
#include "screen_reader_switch.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMetaObject>
#include <QVariant>
#include <QtCore/private/qobject_p_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <cstdio>

#include "native.h"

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

}  // namespace

ScreenReaderSwitch::ScreenReaderSwitch(QObject* parent) : QObject(parent) {
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected() || bridge() == nullptr) return;
  session.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
  // Read once more: the switch may have gone on between Qt's own reading and the line above.
  QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
  get << kStatus;
  session.callWithCallback(get, this, SLOT(statusRead(QVariantMap)), SLOT(failed(QDBusError)));
}

void ScreenReaderSwitch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                           const QStringList&) {
  if (interface == kStatus && switchIsOn(changed)) switchedOn();
}

void ScreenReaderSwitch::statusRead(const QVariantMap& status) {
  if (switchIsOn(status)) switchedOn();
}

void ScreenReaderSwitch::switchedOn() {
  QSpiAccessibleBridge* spi = bridge();
  if (spi == nullptr) return;
  if (spi->dBusConnection().isConnected()) {
    spi->enabledChanged(true);
    return;
  }
  QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetAddress"));
  QDBusConnection::sessionBus().callWithCallback(ask, this, SLOT(addressRead(QString)), SLOT(failed(QDBusError)));
}

void ScreenReaderSwitch::addressRead(const QString& address) {
  QSpiAccessibleBridge* spi = bridge();
  if (spi == nullptr || address.isEmpty()) return;
  if (!spi->dBusConnection().isConnected()) {
    QObject* connection = busConnectionOf(*spi);
    if (connection == nullptr ||
        !QMetaObject::invokeMethod(connection, "connectA11yBus", Qt::DirectConnection, Q_ARG(QString, address))) {
      std::fprintf(stderr, "quorb: cannot connect to the accessibility bus\n");
      return;
    }
  }
  spi->enabledChanged(true);
}

// No accessibility bus on this session: nothing to turn on.
void ScreenReaderSwitch::failed(const QDBusError&) {}

void watchScreenReaderSwitch() { new ScreenReaderSwitch(runtime().application); }

}  // namespace forms::qt
