// The desktop's accessibility switch, heard while the program runs (see screen_reader_switch.cpp).
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusError;
class QSpiAccessibleBridge;

namespace forms::qt {

class ScreenReaderSwitch : public QObject {
  Q_OBJECT

 public:
  explicit ScreenReaderSwitch(QObject* parent);

 private Q_SLOTS:
  void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
  void statusRead(const QVariantMap& status);
  void addressRead(const QString& address);
  void failed(const QDBusError& error);

 private:
  void readStatus();
  void switchedOn();
  void enable(QSpiAccessibleBridge& spi) const;

  bool busGone_ = false;  // the launcher of the bus joined went away
  bool late_ = false;     // the switch went on, or a launcher came, after the program's start
};

// Sends the active window's activation and its focus to the accessibility bus where Qt's bridge came
// on after the window was activated (see screen_reader_switch.cpp). Lives as long as the application.
class ActiveWindowAnnouncer : public QObject, public QAccessible::ActivationObserver {
  Q_OBJECT

 public:
  explicit ActiveWindowAnnouncer(QObject* application);
  ~ActiveWindowAnnouncer() override;
  ActiveWindowAnnouncer(const ActiveWindowAnnouncer&) = delete;
  ActiveWindowAnnouncer& operator=(const ActiveWindowAnnouncer&) = delete;

  void accessibilityActiveChanged(bool active) override;

 private Q_SLOTS:
  void announce();

 private:
  bool active_ = false;
};

}  // namespace forms::qt
