// The desktop's accessibility switch, heard while the program runs (see screen_reader_switch.cpp).
#pragma once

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

}  // namespace forms::qt
