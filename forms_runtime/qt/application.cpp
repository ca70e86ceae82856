// Start-up and the event loop: one QApplication, the pictures, the font, quitting.
#include <QApplication>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forms/backend.h"
#include "forms/fatal.h"
#include "forms/internal.h"
#include "native.h"
#include "window_system/window_system.h"

namespace forms::backend {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's messages while the QApplication is being made, held back: a failed start is reported in one
// line of the program's own, naming what failed; once started, they are passed on as they came.
struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString message;
};
std::mutex heldLock;
std::vector<HeldMessage>* held = nullptr;  // a plain pointer: Qt may still report after static destructors
const char* startingPlatform = nullptr;    // the platform the program asked Qt for, if any
std::string whyNotX;                       // why it did not ask for X, if that needs saying

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

void passOnHeld() {
  std::unique_ptr<std::vector<HeldMessage>> messages;
  {
    const std::lock_guard lock(heldLock);
    messages.reset(std::exchange(held, nullptr));
  }
  if (!messages) return;
  for (const HeldMessage& message : *messages) {
    const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                     message.category.constData());
    passOn(message.type, context, message.message);
  }
}

bool xConnectionLost() {
  xcb_connection_t* connection = qt::xcbConnection();
  return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

std::string waylandConnectionFailure(int error) {
  QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) name = "wayland-0";
  const std::string compositor = "the Wayland compositor at \"" + name.toStdString() + "\"";
  if (error == EPIPE || error == ECONNRESET) return "lost the connection to " + compositor;
  return "the connection to " + compositor + " failed (" + std::strerror(error) + ")";
}

// Qt ends the process when it cannot start or has lost the display: reported as ours instead, with
// no box, since Qt can no longer show one. Qt's threads may find a lost connection at once: the
// first reports, and any other waits here until the program has ended.
[[noreturn]] void windowSystemFailed(const std::string& what) {
  static std::mutex reporting;
  thread_local bool reportingHere = false;
  if (!reportingHere) {
    reporting.lock();  // held until the end: the report ends the program
    reportingHere = true;
  }
  qt::runtime().ready = false;
  fatal(what);
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt says a lost connection in words of its own and ends the program without the report. The
  // Wayland connection is asked whatever the state: a thread of Qt's that finds it gone while the
  // report is under way on another must wait for the end, not print Qt's words and end first.
  if (qt::runtime().ready && xConnectionLost()) {
    windowSystemFailed("lost the connection to the X display \"" + qgetenv("DISPLAY").toStdString() + "\"");
  }
  if (const int error = qt::waylandConnectionError(); error != 0) windowSystemFailed(waylandConnectionFailure(error));
  if (type == QtFatalMsg) {
    bool starting = false;
    {
      const std::lock_guard lock(heldLock);
      starting = held != nullptr;
    }
    if (!starting) windowSystemFailed("The window system failed (" + message.simplified().toStdString() + ")");
    std::string cause = qt::startFailure(startingPlatform, message);
    if (!whyNotX.empty()) cause += "; " + whyNotX;
    // Qt's own lines say nothing the program's does not, unless the cause is Qt's.
    if (cause.starts_with("Can't start")) passOnHeld();
    windowSystemFailed(cause);
  }
  {
    const std::lock_guard lock(heldLock);
    if (held != nullptr) {
      held->push_back({type, context.file, context.function, context.category, context.line, message});
      return;
    }
  }
  passOn(type, context, message);
}

}  // namespace

void initialize() {
  if (QApplication::instance() != nullptr) return;
  static char name[] = "quorb";
  static char option[] = "-platform";
  static char platform[16] = {};
  static char* argv[] = {name, nullptr, nullptr, nullptr};
  static int argc = 1;
  held = new std::vector<HeldMessage>;
  previousHandler = qInstallMessageHandler(onQtMessage);
  // The platform's questions go out first, before any thread starts, and are answered while the
  // font configuration loads. The Wayland client library's own lines are held with Qt's from then on.
  qt::PlatformChoice choice;
  // The first form's text needs the font configuration, which takes fontconfig longer to read than
  // anything else at start-up: it is read while the platform is chosen and Qt connects to the display.
  // Fontconfig is thread-safe and keeps one configuration per process, which Qt's font database then
  // finds loaded.
  std::thread fonts([] { FcInit(); });
  if (const char* chosen = choice.platform(whyNotX)) {
    qstrncpy(platform, chosen, sizeof platform);
    argv[1] = option;
    argv[2] = platform;
    argc = 3;
    startingPlatform = platform;
  }
  qt::runtime().application = new QApplication(argc, argv);
  fonts.join();
  qt::watchWaylandConnection();
  if (!whyNotX.empty()) std::fprintf(stderr, "Quorb: %s; the window opens on Wayland\n", whyNotX.c_str());
  passOnHeld();
  QApplication::setApplicationName(QStringLiteral("Quorb"));
  QApplication::setDesktopFileName(QStringLiteral("com.example.Quorb"));
  // The program ends when its forms say so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
  qt::installAccessibility();
  qt::watchScreenReaderSwitch(*qt::runtime().application);
  // The user moves the focus too, by clicking or with Tab.
  QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
    if (Control* control = qt::controlOf(now)) internal::focusMoved(*control);
  });
  qt::runtime().ready = true;
}

int runEventLoop() {
  qt::Runtime& runtime = qt::runtime();
  runtime.looping = true;
  const int status = runtime.quitRequested ? 0 : QApplication::exec();
  runtime.looping = false;
  // Widgets of forms destroyed inside handlers are deleted once the loop has let go of them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  runtime.quitRequested = false;
  return status;
}

void quit() {
  qt::runtime().quitRequested = true;
  // Outside the loop, exit() would make every later modal loop return at once.
  if (qt::runtime().looping) QCoreApplication::exit(0);
}

}  // namespace forms::backend

namespace forms::qt {

Runtime& runtime() {
  static Runtime instance;
  return instance;
}

QFont controlFont() {
  // Sized in logical pixels, as the layouts are: at Qt's default (9 points) the credit line is wider
  // than its label, and at 8 points the help text needs more lines than its label has.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  return font;
}

}  // namespace forms::qt
