// Qt's connection to the Wayland compositor: whether it broke, and the client library's own lines,
// which reach Qt's message handler instead of standard error so that a failed start says one line.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "window_system.h"

namespace forms::qt {

namespace {

struct wl_display;

// The client library, once loaded, stays: the log handler set in it must outlive every use.
void* library() {
  static void* handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
  return handle;
}

std::atomic<wl_display*> display = nullptr;
std::atomic<int (*)(wl_display*)> displayError = nullptr;

// A line of the client library's as a warning of Qt's, on the default category: passed on, it reads
// as the library wrote it.
void logThroughQt(const char* format, va_list arguments) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  const QByteArray line = QByteArray(text).trimmed();
  QMessageLogger().warning("%s", line.constData());
}

}  // namespace

void routeWaylandLog() {
  if (library() == nullptr) return;
  using Handler = void (*)(const char*, va_list);
  if (auto* setHandler = reinterpret_cast<void (*)(Handler)>(dlsym(library(), "wl_log_set_handler_client"))) {
    setHandler(logThroughQt);
  }
}

void watchWaylandConnection() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || library() == nullptr) return;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr) return;
  displayError = reinterpret_cast<int (*)(wl_display*)>(dlsym(library(), "wl_display_get_error"));
  display = static_cast<wl_display*>(native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
}

int waylandConnectionError() {
  wl_display* watched = display;
  int (*error)(wl_display*) = displayError;
  return watched == nullptr || error == nullptr ? 0 : error(watched);
}

}  // namespace forms::qt
