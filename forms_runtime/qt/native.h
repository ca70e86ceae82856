// The Qt backend's private state: one Native per windowed control, and what its files share.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "forms/controls.h"
#include "forms/form.h"
#include "pending_moves.h"

class QMouseEvent;
struct xcb_connection_t;

namespace forms {

struct Native {
  QPointer<QWidget> widget;
  // Forms only: the unseen widget that reads a live box's text out (see announcement.cpp).
  QPointer<QWidget> announcer;
  // Forms only: the moves the window system has not reported back yet.
  qt::PendingMoves pendingMoves;
  // Forms only: where the window system leaves the window where it is, the form's contents move
  // inside it instead (see moves.cpp).
  bool movesRefused = false;
  std::optional<QPoint> refusedClient;  // where the move found undone would have put the client area
  bool checkMove = false;           // a move was asked of the window; the frame hold sees whether it happened
  QPoint beforeMove;                // the outer position before that move
  std::optional<QPoint> inside;     // while the contents are moved: the outer position the form is at
  QPoint insideFrom;                // the outer position of the window itself then
  std::optional<QPoint> insideFromOnScreen;  // and where the window system had its client area
  bool repaintDue = false;          // the contents moved since the last frame
};

}  // namespace forms

namespace forms::qt {

// The run time's own state.
struct Runtime {
  // Lives for the whole run: deleting it at exit would run after Qt's own globals are gone.
  QObject* application = nullptr;
  bool ready = false;          // the QApplication exists and can show windows
  bool quitRequested = false;  // quit() came before or during the event loop
  bool looping = false;        // runEventLoop is running
};
Runtime& runtime();

// The control a widget stands for; null once its form has been destroyed.
Control* controlOf(const QWidget* widget);
void bind(Control& control, QWidget* widget);
void unbind(Control& control);

QWidget* widgetOf(const Control& control);
// A colour as the desktop shows it: system colours come from its palette (see colors.cpp).
QColor toQColor(Color color);
// The one control font of every form, chosen so that the layouts' texts fit.
QFont controlFont();

// Windowed controls: each is made as a child of its container's widget.
QWidget* makePictureBox(PictureBox& box, QWidget& parent);
QWidget* makeFrame(Frame& frame, QWidget& parent);
QWidget* makeTextBox(TextBox& box, QWidget& parent);
QWidget* makeCommandButton(CommandButton& button, QWidget& parent);

// What every container does with its window-less children: paints them, and passes presses on.
void paintChildren(const Container& container, QWidget& surface);
void mousePressed(QWidget& surface, QMouseEvent& event);

// The bitmaps and icons compiled into the program.
const QPixmap& picture(const std::string& name);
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

// The platform for QApplication when the user has not chosen one; null to leave it to Qt.
const char* chosenPlatform();

// Qt's connection to the X server; null on platforms without one.
xcb_connection_t* xcbConnection();
// Whether an X server answers on the display the environment names.
bool xServerAnswers();
// Where the X server has a window's client area, in logical pixels; none without an X server.
std::optional<QPoint> clientOnXServer(const QWidget& widget);
// Called with each position report of a form's window.
void positionReported(const QWidget* widget);
// From now on, the backend hears on a connection of its own each report of where the X server or
// the window manager put the window's client area, late ones included, and reads them when asked.
void watchClientReports(const QWidget& widget);
void readClientReports();
// Called with each such report, in logical pixels.
void clientReported(const QWidget& widget, QPoint client);
// Makes the window system apply what has been sent to it so far; a no-op where there is none.
void flushToWindowSystem();

}  // namespace forms::qt
