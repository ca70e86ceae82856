// The desktop's setting for less motion: GNOME's animations switched off, or KDE's animation speed set
// to instant. Asked of the desktop's settings portal, and where the portal has neither setting (no portal
// runs, or one without it), read where the desktop keeps it: GSettings, and KDE's kdeglobals file.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <dlfcn.h>

#include <optional>

#include "forms/backend.h"

namespace forms::qt {

namespace {

const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

// A portal that has not answered by then (one being started for the first time, say) is passed over
// for this consultation; the read happens before the shake's first move, so it delays only its start.
constexpr int kPortalTimeoutMs = 200;

struct Settings {
  std::optional<bool> animations;     // GNOME
  std::optional<double> speedFactor;  // KDE: 0 is instant
};

std::optional<double> factorOf(const QVariant& value) {
  bool ok = false;
  const double factor = value.toDouble(&ok);  // a number, or the text kdeglobals has
  return ok ? std::optional<double>(factor) : std::nullopt;
}

// ReadAll of org.freedesktop.portal.Settings, in the interface's first version: one round trip for
// both desktops' namespaces.
Settings fromPortal() {
  Settings found;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return found;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("ReadAll"));
  call << QStringList{kGnome, kKde};
  // Blocks without handling events: no handler of the program runs meanwhile.
  const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return found;
  const QDBusArgument all = reply.arguments().constFirst().value<QDBusArgument>();
  if (all.currentSignature() != QLatin1String("a{sa{sv}}")) return found;
  all.beginMap();
  while (!all.atEnd()) {
    QString name;
    QVariantMap values;
    all.beginMapEntry();
    all >> name >> values;
    all.endMapEntry();
    if (name == kGnome && values.contains(kGnomeKey)) found.animations = values.value(kGnomeKey).toBool();
    if (name == kKde && values.contains(kKdeKey)) found.speedFactor = factorOf(values.value(kKdeKey));
  }
  all.endMap();
  return found;
}

// GSettings through GIO, loaded the first time the portal has no answer, so that a program whose desktop
// has a portal, and its start, never load it. No schema installed: no setting.
struct Gio {
  using Source = void;
  using Schema = void;
  Source* (*defaultSource)() = nullptr;
  Schema* (*lookup)(Source*, const char*, int) = nullptr;
  int (*hasKey)(Schema*, const char*) = nullptr;
  void (*unrefSchema)(Schema*) = nullptr;
  void* (*newSettings)(Schema*, void*, const char*) = nullptr;
  int (*getBoolean)(void*, const char*) = nullptr;
  void (*unref)(void*) = nullptr;

  template <typename T>
  bool find(void* handle, T& into, const char* name) {
    into = reinterpret_cast<T>(dlsym(handle, name));
    return into != nullptr;
  }
  bool load() {
    void* handle = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr && find(handle, defaultSource, "g_settings_schema_source_get_default") &&
           find(handle, lookup, "g_settings_schema_source_lookup") &&
           find(handle, hasKey, "g_settings_schema_has_key") && find(handle, unrefSchema, "g_settings_schema_unref") &&
           find(handle, newSettings, "g_settings_new_full") && find(handle, getBoolean, "g_settings_get_boolean") &&
           find(handle, unref, "g_object_unref");
  }
};

std::optional<bool> gnomeAnimations() {
  // Kept loaded for the program's life once loaded: GIO cannot be unloaded.
  static Gio gio;
  static const bool loaded = gio.load();
  if (!loaded) return std::nullopt;
  Gio::Source* source = gio.defaultSource();
  Gio::Schema* schema = source == nullptr ? nullptr : gio.lookup(source, "org.gnome.desktop.interface", 1);
  if (schema == nullptr) return std::nullopt;
  std::optional<bool> animations;
  if (gio.hasKey(schema, "enable-animations") != 0) {
    void* settings = gio.newSettings(schema, nullptr, nullptr);
    animations = gio.getBoolean(settings, "enable-animations") != 0;
    gio.unref(settings);
  }
  gio.unrefSchema(schema);
  return animations;
}

// The [KDE] group's AnimationDurationFactor in one kdeglobals file.
std::optional<double> kdeFactorIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  std::optional<double> factor;
  bool inGroup = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inGroup = line == QLatin1String("[KDE]");
    } else if (inGroup && line.startsWith(kKdeKey)) {
      const QString rest = line.mid(kKdeKey.size()).trimmed();
      if (rest.startsWith(QLatin1Char('='))) factor = factorOf(rest.mid(1).trimmed());
    }
  }
  return factor;
}

// The user's own file, then the system's, as KDE reads them: the first that has the key holds.
std::optional<double> kdeFactor() {
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    if (const std::optional<double> factor = kdeFactorIn(QDir(folder).filePath(QStringLiteral("kdeglobals")))) {
      return factor;
    }
  }
  return std::nullopt;
}

}  // namespace

}  // namespace forms::qt

namespace forms::backend {

bool reducedMotion() {
  using namespace qt;
  Settings settings = fromPortal();
  if (!settings.animations && !settings.speedFactor) {
    settings.animations = gnomeAnimations();
    settings.speedFactor = kdeFactor();
  }
  return (settings.animations && !*settings.animations) || (settings.speedFactor && *settings.speedFactor == 0.0);
}

}  // namespace forms::backend
