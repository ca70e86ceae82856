// What the Qt backend asks the X server itself: whether one answers, the round trip that makes it
// process every request sent so far, and where it has a window.
#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

// A window manager owns the screen's selection WM_S0 and names a window of its own in the root's
// _NET_SUPPORTING_WM_CHECK; one that ends loses the selection, one that starts takes it and sets
// the property. Some set only one of the two, so both are read, in one round trip.
std::optional<WindowManager> windowManagerOnXServer() {
  xcb_connection_t* connection = xcbConnection();
  if (connection == nullptr) return std::nullopt;
  static const xcb_atom_t selection = internAtom(connection, "WM_S0");
  static const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  if (selection == XCB_ATOM_NONE || check == XCB_ATOM_NONE) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_get_selection_owner_cookie_t owner = xcb_get_selection_owner(connection, selection);
  const xcb_get_property_cookie_t named = xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
  xcb_get_selection_owner_reply_t* ownerReply = xcb_get_selection_owner_reply(connection, owner, nullptr);
  xcb_get_property_reply_t* namedReply = xcb_get_property_reply(connection, named, nullptr);
  std::optional<WindowManager> manager;
  if (ownerReply != nullptr && namedReply != nullptr) {
    manager = WindowManager{ownerReply->owner, 0};
    if (namedReply->format == 32 && xcb_get_property_value_length(namedReply) == 4) {
      manager->checkWindow = *static_cast<const std::uint32_t*>(xcb_get_property_value(namedReply));
    }
  }
  std::free(ownerReply);
  std::free(namedReply);
  return manager;
}

namespace {

// Qt takes the place of a top-level window from the server when it handles a report of it, and keeps
// only the last of several reports queued for one window; so the report of a move carried out late
// is lost once the window has been put back. A connection of the backend's own keeps every report.
xcb_connection_t* reportsConnection = nullptr;

}  // namespace

void watchClientReports(const QWidget& widget) {
  if (xcbConnection() == nullptr || widget.windowHandle() == nullptr) return;
  if (reportsConnection == nullptr) {
    reportsConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(reportsConnection) != 0) {
      xcb_disconnect(reportsConnection);
      reportsConnection = nullptr;
      return;
    }
  }
  // Each client chooses its own events on a window: Qt's choice stays as it is.
  const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  const auto id = static_cast<xcb_window_t>(widget.windowHandle()->winId());
  std::free(xcb_request_check(reportsConnection,
                              xcb_change_window_attributes_checked(reportsConnection, id, XCB_CW_EVENT_MASK, &events)));
}

// The server's own reports carry the place in the parent, the root where the window has no frame;
// a window manager's carry it in root coordinates.
void readClientReports() {
  if (reportsConnection == nullptr) return;
  while (xcb_generic_event_t* event = xcb_poll_for_event(reportsConnection)) {
    if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
      const auto* report = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
      const QWidget* widget = QWidget::find(report->window);
      if (widget != nullptr && widget->isWindow() && widget->windowHandle() != nullptr) {
        const double ratio = widget->windowHandle()->devicePixelRatio();
        clientReported(*widget, QPoint(static_cast<int>(std::lround(report->x / ratio)),
                                       static_cast<int>(std::lround(report->y / ratio))));
      }
    }
    std::free(event);
  }
}

}  // namespace forms::qt
