// The Qt backend's window-system half: choosing the platform and saying why it could not start, what
// the X server and the Wayland compositor are asked beside Qt, a form's placement on the screen, and
// the session's accessibility switch. It knows windows as widgets; the controls' half (native.h)
// builds on it.
#pragma once

#include <QPoint>
#include <QSize>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "still_window.h"

class QObject;
class QString;
class QWidget;
struct xcb_connection_t;

namespace forms::qt {

// What failed when Qt could not start the platform asked for (null: the user's or Qt's choice), for
// the fatal report; Qt's message where the display it tried is there.
std::string startFailure(const char* platform, const QString& qtMessage);
// From now on, the Wayland client library's own lines reach Qt's message handler as warnings; a
// no-op where the library is missing.
void routeWaylandLog();
// Once the QApplication runs on Wayland: keeps Qt's connection to the compositor, for the question
// below, which may be asked on any thread.
void watchWaylandConnection();
// The error (an errno value) that ended Qt's connection to the compositor; 0 while it holds, and
// off Wayland.
int waylandConnectionError();
// Qt's connection to the X server; null on platforms without one.
xcb_connection_t* xcbConnection();
// A Wayland compositor's output as it tells its clients, read without Qt: its scale, and its size in
// device pixels as the screen shows them. None where no compositor answers.
struct WaylandOutput {
  int scale = 1;
  QSize pixels;
};
std::vector<WaylandOutput> waylandOutputs();
// How the X server on the display the environment names meets a connection within the deadline.
enum class XServerAnswer { answers, refused, silent };
// An XWayland started on demand answers its first connection after 0.1 s on a free core and after up
// to 1 s on a slow, busy one; a server silent for longer is taken as wedged.
inline constexpr std::chrono::milliseconds kXServerDeadline{1500};
// The X server asked from the moment the check is made, on a connection of a child process; the
// answer is waited for when asked, until the deadline counted from the check's start. The same
// connection tells the size of the X screen, in the server's pixels. The child is gone once a silent
// server's answer has been asked for, and always once the check is.
class XServerCheck {
 public:
  XServerCheck();
  ~XServerCheck();
  XServerCheck(const XServerCheck&) = delete;
  XServerCheck& operator=(const XServerCheck&) = delete;
  XServerAnswer answer();
  std::optional<QSize> screen();

 private:
  void settle(char answer, std::uint16_t width, std::uint16_t height);
  void reap();
  std::chrono::steady_clock::time_point started_;
  pid_t child_ = -1;
  int reply_ = -1;
  std::optional<XServerAnswer> answer_;
  std::optional<QSize> screen_;
};

// The platform for QApplication when the user has not chosen one, made before the backend starts a
// thread of its own. What the choice still needs to know, the X server's answer and the compositor's
// outputs, is asked at once, side by side, while the rest of the start goes on.
class PlatformChoice {
 public:
  PlatformChoice();
  ~PlatformChoice();
  PlatformChoice(const PlatformChoice&) = delete;
  PlatformChoice& operator=(const PlatformChoice&) = delete;
  // Null to leave it to Qt. Where X is passed over for a server that is named but does not answer,
  // says why. Waits for the answers still out; the compositor's reader has ended when it returns.
  const char* platform(std::string& whyNotX);

 private:
  enum class Known { asked, leftToQt, nativeFirst, wayland };
  Known known_ = Known::asked;
  std::optional<XServerCheck> x_;
  std::thread outputs_;
  std::vector<WaylandOutput> outputsRead_;
};
// The X server's answer, where the choice of platform asked for one.
std::optional<XServerAnswer> xServerAnswered();
// Where the X server has a window's client area, in logical pixels; none without an X server.
std::optional<QPoint> clientOnXServer(const QWidget& widget);
// The same in device pixels; and where the last move of the window asked for its client area, until
// a report comes; and asking again, for a window just moved, for a device position that the logical
// one only approximates.
std::optional<QPoint> deviceClientOnXServer(const QWidget& widget);
std::optional<QPoint> deviceClientAsked(const QWidget& widget);
void askDeviceClientAt(QWidget& widget, QPoint device);
// The window manager running on the X server now; none without an X server.
std::optional<WindowManager> windowManagerOnXServer();
// A form's placement (placement.h), made with the form's window and owned by it; null for any widget
// that is not a form's window.
class Placement;
std::unique_ptr<Placement> makePlacement(QWidget& window);
Placement* placementOf(const QWidget* window);
// Called with each position report of a form's window.
void positionReported(const QWidget* widget);
// From now on, the backend hears on a connection of its own each report of where the X server or
// the window manager put the window's client area, late ones included, and reads them when asked.
// The connection ends with the last window watched.
void watchClientReports(const QWidget& widget);
void readClientReports();
void stopWatchingClientReports(const QWidget& widget);
// Called with each such report, in logical pixels.
void clientReported(const QWidget& widget, QPoint client);
// Makes the window system apply what has been sent to it so far; a no-op where there is none.
void flushToWindowSystem();

// Turns Qt's bridge to the accessibility bus on when the session's accessibility switch goes on; the
// watcher lives as long as the application. It is made once the first window has been painted and
// the program has nothing else to do (see nameForScreenReaders in accessibility.cpp), and reads the
// switch again as it starts. Where the bridge comes on after the window was activated, the window's
// activation and focus are told to the screen reader then.
void watchScreenReaderSwitch(QObject& application);

}  // namespace forms::qt
