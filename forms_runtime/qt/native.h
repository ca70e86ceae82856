// The Qt backend's private state: one Native per windowed control, and what the controls' files share.
// The window system's half, beneath them, is window_system/window_system.h.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

class QAccessibleInterface;
class QMouseEvent;
class QPlainTextEdit;

namespace forms {

struct Native {
  QPointer<QWidget> widget;
};

}  // namespace forms

namespace forms::qt {

// The run time's own state.
struct Runtime {
  // Lives for the whole run: deleting it at exit would run after Qt's own globals are gone.
  QObject* application = nullptr;
  std::atomic<bool> ready = false;  // the QApplication exists and can show windows
  bool quitRequested = false;       // quit() came before or during the event loop
  bool looping = false;             // runEventLoop is running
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

// What every container does with its window-less children: paints them inside the region its paint
// event paints, and passes presses on.
void paintChildren(const Container& container, QWidget& surface, const QRegion& painted);
void mousePressed(QWidget& surface, QMouseEvent& event);

// The bitmaps and icons compiled into the program. A picture comes in device pixels for a device
// pixel ratio, carrying it: the set drawn for that scale, or at a ratio without one the next larger
// set (the largest above it) averaged to the ratio on the grid of the container its box lies in.
const QPixmap& picture(const std::string& name, double ratio = 1.0, PixelRect box = {});
// Lets the pages of the stored pictures go from the program's memory once they are drawn: drawn one
// after another, only one picture at a time is resident, and none between paints.
void releaseDrawnPictures();
// A picture of the set drawn at scale, averaged to the device pixels its box covers at ratio.
QImage resampled(const QImage& set, double scale, PixelRect box, double ratio);
// A position in logical pixels as a device pixel: rounded half up, as the pictures are cut.
inline int toDevice(int logical, double ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }
const QIcon& icon(const std::string& name);

// Screen readers: the accessible view of containers, installed once the application exists, and a
// widget's part in it, given once the widget stands for its control.
void installAccessibility();
void installAnnouncements();
// A form's announcer: an unseen child of its window that reads a text out once shown with it.
QWidget* makeAnnouncer(QWidget& form);
void announce(QWidget& announcer, const QString& text);
void bindForScreenReaders(const Control& control, QWidget& widget);
// The names and descriptions a screen reader reads for a control's widget, given by
// bindForScreenReaders where the widget's window already shows, otherwise by showForm once it does.
void nameForScreenReaders(const Control& control, QWidget& widget);
// A multi-line box's interface for screen readers, whose lines are its text's paragraphs.
QAccessibleInterface* paragraphText(QPlainTextEdit& edit);

// One refresh period of the window's screen, the frame a move is held for (frame_hold.cpp); a screen
// that tells no rate is taken at the desktop's fallback rate.
std::chrono::steady_clock::duration framePeriod(const QWidget& window);

}  // namespace forms::qt
