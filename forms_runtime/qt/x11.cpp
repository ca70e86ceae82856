// The round trip that makes the X server process every request sent so far.
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

#include "native.h"

namespace forms::qt {

xcb_connection_t* xcbConnection() {
  // The offscreen platform may offer the interface too, for its own use of X.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

void flushToWindowSystem() {
  xcb_connection_t* connection = xcbConnection();
  if (connection == nullptr) return;
  // A reply comes only after the server has handled everything before the request.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace forms::qt
