// The Qt backend's private state: one Native per windowed control, and what its files share.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "still_window.h"

class QAccessibleInterface;
class QMouseEvent;
class QPlainTextEdit;
struct xcb_connection_t;

namespace forms {

struct Native {
  QPointer<QWidget> widget;
  // Forms only: the unseen widget that reads a live box's text out (see announcement.cpp).
  QPointer<QWidget> announcer;
  // Forms only: the control that had the focus when the form was disabled, to get it back.
  QPointer<QWidget> focusWhenDisabled;
};

}  // namespace forms

namespace forms::qt {

// The run time's own state.
struct Runtime {
  // Lives for the whole run: deleting it at exit would run after Qt's own globals are gone.
  QObject* application = nullptr;
  std::atomic<bool> ready = false;  // the QApplication exists and can show windows
  bool quitRequested = false;  // quit() came before or during the event loop
  bool looping = false;        // runEventLoop is running
};
Runtime& runtime();

// The control a widget stands for; null once its form has been destroyed.
Control* controlOf(const QWidget* widget);
void bind(Control& control, QWidget* widget);

QWidget* widgetOf(const Control& control);
// A colour as the desktop shows it: system colours come from its palette (see colors.cpp).
QColor toQColor(Color color);
// The one control font of every form, chosen so that the layouts' texts fit.
QFont controlFont();

// Windowed controls: each is made as a child of its container's widget, in its kind's own file.
QWidget* make(PictureBox& box, QWidget& parent);
QWidget* make(Frame& frame, QWidget& parent);
QWidget* make(TextBox& box, QWidget& parent);
QWidget* make(CommandButton& button, QWidget& parent);

// What every container does with its window-less children: paints them, and passes presses on.
void paintChildren(const Container& container, QWidget& surface);
void mousePressed(QWidget& surface, QMouseEvent& event);

// The bitmaps and icons compiled into the program. A picture comes in device pixels for a device
// pixel ratio, carrying it: the set drawn for that scale, or at a ratio without one the next larger
// set (the largest above it) averaged to the ratio on the grid of the container its box lies in.
const QPixmap& picture(const std::string& name, double ratio = 1.0, PixelRect box = {});
// A picture of the set drawn at scale, averaged to the device pixels its box covers at ratio.
QImage resampled(const QImage& set, double scale, PixelRect box, double ratio);
// A position in logical pixels as a device pixel: rounded half up, as the pictures are cut.
inline int toDevice(int logical, double ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }
const QIcon& icon(const std::string& name);

// The property a pop-up menu opened at a point of the form, not at the pointer, carries.
inline constexpr char kMenuOpenedAtAPoint[] = "quorbOpenedAtAPoint";

// Screen readers: the accessible view of containers, installed once the application exists, and a
// widget's part in it, given once the widget stands for its control.
void installAccessibility();
void installAnnouncements();
// Turns Qt's bridge to the accessibility bus on when the session's accessibility switch goes on.
void watchScreenReaderSwitch();
void bindForScreenReaders(const Control& control, QWidget& widget);
// A multi-line box's interface for screen readers, whose lines are its text's paragraphs.
QAccessibleInterface* paragraphText(QPlainTextEdit& edit);

// The platform for QApplication when the user has not chosen one; null to leave it to Qt. Where X is
// passed over for a server that is named but does not answer, says why.
const char* chosenPlatform(std::string& whyNotX);
// What failed when Qt could not start the platform asked for (null: the user's or Qt's choice), for
// the fatal report; Qt's message where the display it tried is there.
std::string startFailure(const char* platform, const QString& qtMessage);
// A Wayland compositor's output as it tells its clients, read without Qt: its scale, and its size in
// device pixels as the screen shows them. None where no compositor answers.
struct WaylandOutput {
  int scale = 1;
  QSize pixels;
};
std::vector<WaylandOutput> waylandOutputs();
// From now on, the Wayland client library's own lines reach Qt's message handler as warnings; a
// no-op where the library is missing.
void routeWaylandLog();
// Once the QApplication runs on Wayland: keeps Qt's connection to the compositor, for the question
// below, which may be asked on any thread.
void watchWaylandConnection();
// The error (an errno value) that ended Qt's connection to the compositor; 0 while it holds, and
// off Wayland.
int waylandConnectionError();
// The size of the X screen on the display the environment names, in the server's pixels.
std::optional<QSize> xScreenSize();

// Qt's connection to the X server; null on platforms without one.
xcb_connection_t* xcbConnection();

// One refresh period of the window's screen, the frame a move is held for (frame_hold.cpp); a screen
// that tells no rate is taken at 60 Hz.
std::chrono::steady_clock::duration framePeriod(const QWidget& window);

// How the X server on the display the environment names meets a connection within the deadline.
enum class XServerAnswer { answers, refused, silent };
XServerAnswer askXServer(std::chrono::milliseconds deadline);
// An XWayland started on demand answers its first connection after 0.1 s on a free core and after up
// to 1 s on a slow, busy one; a server silent for longer is taken as wedged.
inline constexpr std::chrono::milliseconds kXServerDeadline{1500};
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

}  // namespace forms::qt
