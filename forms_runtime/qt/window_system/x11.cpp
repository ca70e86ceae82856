// What the Qt backend asks the X server itself: whether one answers in time and how large its screen
// is, the round trip that makes it process every request sent so far, where it has a window (in
// logical and in device pixels), which window manager runs, and the reports of where it put a form's
// window, late ones included.
#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "window_system.h"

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

namespace {

// The answer as the child writes it: whether the server took the connection, and its screen's size.
struct Reply {
  char answer = 0;  // 'y' or 'n'
  std::uint16_t width = 0, height = 0;
};
// As it goes through the pipe: in one write below the pipe's atomic size, read all at once or not at all.
constexpr std::size_t kReplyBytes = 1 + 2 * sizeof(std::uint16_t);

Reply connectAndRead() {
  int number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &number);
  Reply reply;
  reply.answer = xcb_connection_has_error(connection) == 0 ? 'y' : 'n';
  if (reply.answer == 'y') {
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screen.rem > 0 && number > 0; --number) xcb_screen_next(&screen);
    if (screen.rem > 0) {
      reply.width = screen.data->width_in_pixels;
      reply.height = screen.data->height_in_pixels;
    }
  }
  xcb_disconnect(connection);
  return reply;
}

}  // namespace

// xcb_connect waits for the server's reply with no deadline and cannot be interrupted: it runs in a
// child process, which is killed, connection and all, when the server keeps silent. No thread of ours
// is left waiting on the server. The child is started before the backend starts any thread of its own,
// so that it may call what it likes. Without a child to run it in, the connection is made here.
XServerCheck::XServerCheck() : started_(std::chrono::steady_clock::now()) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) == 0) {
    child_ = fork();
    if (child_ == 0) {
      close(ends[0]);
      const Reply reply = connectAndRead();
      char bytes[kReplyBytes];
      bytes[0] = reply.answer;
      std::memcpy(bytes + 1, &reply.width, sizeof reply.width);
      std::memcpy(bytes + 1 + sizeof reply.width, &reply.height, sizeof reply.height);
      _exit(write(ends[1], bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes) ? 0 : 1);
    }
    close(ends[1]);
    if (child_ > 0) {
      reply_ = ends[0];
      return;
    }
    close(ends[0]);
  }
  child_ = -1;
  const Reply reply = connectAndRead();
  settle(reply.answer, reply.width, reply.height);
}

XServerCheck::~XServerCheck() {
  // A child never asked for its answer may still be waiting on the server.
  if (reply_ >= 0) {
    close(reply_);
    kill(child_, SIGKILL);
  }
  reap();
}

void XServerCheck::settle(char answer, std::uint16_t width, std::uint16_t height) {
  answer_ = answer == 'y' ? XServerAnswer::answers : XServerAnswer::refused;
  if (width > 0 && height > 0) screen_ = QSize(width, height);
}

XServerAnswer XServerCheck::answer() {
  if (answer_) return *answer_;
  const auto end = started_ + kXServerDeadline;
  pollfd ready{.fd = reply_, .events = POLLIN, .revents = 0};
  int polled = 0;
  do {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    polled = poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
  } while (polled < 0 && errno == EINTR);
  char bytes[kReplyBytes];
  const bool answered = polled > 0 && read(reply_, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
  close(reply_);
  reply_ = -1;
  if (!answered) {
    // Silent, or gone without a word: the child goes, whatever it was waiting for.
    kill(child_, SIGKILL);
    reap();
    answer_ = polled > 0 ? XServerAnswer::refused : XServerAnswer::silent;
    return *answer_;
  }
  std::uint16_t width = 0, height = 0;
  std::memcpy(&width, bytes + 1, sizeof width);
  std::memcpy(&height, bytes + 1 + sizeof width, sizeof height);
  settle(bytes[0], width, height);
  return *answer_;
}

std::optional<QSize> XServerCheck::screen() { return answer() == XServerAnswer::answers ? screen_ : std::nullopt; }

void XServerCheck::reap() {
  if (child_ <= 0) return;
  while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

std::optional<QPoint> deviceClientOnXServer(const QWidget& widget) {
  xcb_connection_t* connection = xcbConnection();
  if (connection == nullptr || widget.windowHandle() == nullptr) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto id = static_cast<xcb_window_t>(widget.windowHandle()->winId());
  auto* reply =
      xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
  if (reply == nullptr) return std::nullopt;
  const QPoint at(reply->dst_x, reply->dst_y);
  std::free(reply);
  return at;
}

std::optional<QPoint> clientOnXServer(const QWidget& widget) {
  const std::optional<QPoint> device = deviceClientOnXServer(widget);
  if (!device) return std::nullopt;
  // The server counts device pixels; the forms count Qt's logical ones.
  const double ratio = widget.windowHandle()->devicePixelRatio();
  return QPoint(static_cast<int>(std::lround(device->x() / ratio)), static_cast<int>(std::lround(device->y() / ratio)));
}

std::optional<QPoint> deviceClientAsked(const QWidget& widget) {
  const QWindow* window = widget.windowHandle();
  if (xcbConnection() == nullptr || window == nullptr || window->handle() == nullptr) return std::nullopt;
  // Until the server reports back, Qt's platform window holds the place last asked for the client area.
  return window->handle()->geometry().topLeft();
}

void askDeviceClientAt(QWidget& widget, QPoint device) {
  QPlatformWindow* window = widget.windowHandle() == nullptr ? nullptr : widget.windowHandle()->handle();
  if (xcbConnection() == nullptr || window == nullptr) return;
  // Asked right after QWidget::move, in the same terms as that move's request.
  window->setGeometry(QRect(device, window->geometry().size()));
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
// The windows it watches: once the last of them is gone, so is the connection.
std::vector<const QWidget*> watched;

}  // namespace

void watchClientReports(const QWidget& widget) {
  if (xcbConnection() == nullptr || widget.windowHandle() == nullptr) return;
  if (std::find(watched.begin(), watched.end(), &widget) == watched.end()) watched.push_back(&widget);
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

void stopWatchingClientReports(const QWidget& widget) {
  std::erase(watched, &widget);
  if (!watched.empty() || reportsConnection == nullptr) return;
  xcb_disconnect(reportsConnection);
  reportsConnection = nullptr;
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
