// What the Qt backend asks the X server itself: whether one answers, the round trip that makes it
// process every request sent so far, and where it has a window.
#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <QWidget>
#include <QWindow>

#include <cmath>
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
  if (connection == nullptr) {
    // Qt's Wayland plugin sends what it has queued for the compositor when the event loop is about
    // to wait; the frame hold waits without it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      emit QAbstractEventDispatcher::instance()->aboutToBlock();
    }
    return;
  }
  // A reply comes only after the server has handled everything before the request.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool xServerAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

std::optional<QPoint> clientOnXServer(const QWidget& widget) {
  xcb_connection_t* connection = xcbConnection();
  if (connection == nullptr || widget.windowHandle() == nullptr) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto id = static_cast<xcb_window_t>(widget.windowHandle()->winId());
  auto* reply =
      xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
  if (reply == nullptr) return std::nullopt;
  // The server counts device pixels; the forms count Qt's logical ones.
  const double ratio = widget.windowHandle()->devicePixelRatio();
  const QPoint at(static_cast<int>(std::lround(reply->dst_x / ratio)), static_cast<int>(std::lround(reply->dst_y / ratio)));
  std::free(reply);
  return at;
}

}  // namespace forms::qt
