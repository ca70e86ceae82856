// Why Qt could not start the window system, named by what it tried: a platform it has no plugin for,
// the X display or the compositor.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <qpa/qplatformintegrationfactory_p.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "window_system.h"

namespace forms::qt {

namespace {

std::string quoted(const QByteArray& text) { return "\"" + text.toStdString() + "\""; }

std::optional<std::string> xServerMissing() {
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "no X display to connect to (DISPLAY is not set)";
  // The choice of platform may have asked already; else the server is asked now.
  std::optional<XServerAnswer> answer = xServerAnswered();
  if (!answer) answer = XServerCheck().answer();
  if (*answer == XServerAnswer::answers) return std::nullopt;
  return "could not connect to the X display " + quoted(display);
}

bool socketAccepts(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool accepted = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket);
  return accepted;
}

// The socket as the Wayland client library finds it: a path as it is, a name in XDG_RUNTIME_DIR.
std::optional<std::string> compositorMissing() {
  QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) name = "wayland-0";
  std::string path = name.toStdString();
  if (!name.startsWith('/')) {
    const QByteArray directory = qgetenv("XDG_RUNTIME_DIR");
    if (directory.isEmpty()) return "no Wayland compositor at " + quoted(name) + " (XDG_RUNTIME_DIR is not set)";
    path = directory.toStdString() + "/" + path;
  }
  if (socketAccepts(path)) return std::nullopt;
  return "no Wayland compositor at " + quoted(name);
}

// Qt's platform plugins as Qt finds them, by the names a platform is asked for.
QStringList platformPlugins() {
  QStringList keys = QPlatformIntegrationFactory::keys(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
  keys.sort(Qt::CaseInsensitive);
  keys.removeDuplicates();
  return keys;
}

}  // namespace

std::string startFailure(const char* platform, const QString& qtMessage) {
  // What Qt tried: the platform the program chose, else the user's list, else X.
  QByteArray tried = platform != nullptr ? QByteArray(platform) : qgetenv("QT_QPA_PLATFORM");
  if (tried.isEmpty()) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
      return "no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    tried = "xcb";
  }
  const QStringList plugins = platformPlugins();
  std::vector<std::string> causes;
  for (const QByteArray& entry : tried.split(';')) {
    const QByteArray asked = entry.split(':').front().trimmed();
    if (asked.isEmpty()) continue;
    const QByteArray name = asked.toLower();  // Qt finds plugins by their names in any case
    std::optional<std::string> cause;
    if (!plugins.contains(QString::fromUtf8(name), Qt::CaseInsensitive)) {
      cause = "no Qt platform plugin named " + quoted(asked) + " (Qt has " +
              plugins.join(QStringLiteral(", ")).toStdString() + ")";
    } else if (name == "xcb") {
      cause = xServerMissing();
    } else if (name.startsWith("wayland")) {
      cause = compositorMissing();
    }
    // A platform whose display is there, or one of another kind, failed for a reason of Qt's own.
    if (!cause) {
      causes.clear();
      break;
    }
    if (std::find(causes.begin(), causes.end(), *cause) == causes.end()) causes.push_back(*cause);
  }
  if (causes.empty()) {
    // Qt's own words, on one line, without its advice to reinstall: the program is not at fault.
    QString reason = qtMessage;
    reason.remove(QStringLiteral("Reinstalling the application may fix this problem."));
    return "Can't start the window system (" + reason.simplified().toStdString() + ")";
  }
  std::string joined = causes.front();
  for (std::size_t i = 1; i < causes.size(); ++i) joined += "; " + causes[i];
  return joined;
}

}  // namespace forms::qt
