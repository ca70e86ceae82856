// Start-up and the event loop: one QApplication, the pictures, the font, quitting.
#include <QApplication>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>
#include <thread>

#include "forms/backend.h"
#include "forms/fatal.h"
#include "forms/internal.h"
#include "native.h"

// Resources compiled into a static library are registered by hand; the macro needs global scope.
static void registerPictures() { Q_INIT_RESOURCE(pictures); }

namespace forms::backend {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt ends the process on a fatal message, e.g. with no display to open: report it as ours instead.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) fatal("Can't start the window system (" + message.trimmed().toStdString() + ")");
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

void initialize() {
  if (QApplication::instance() != nullptr) return;
  static char name[] = "quorb";
  static char option[] = "-platform";
  static char platform[16] = {};
  static char* argv[] = {name, nullptr, nullptr, nullptr};
  static int argc = 1;
  if (const char* chosen = qt::chosenPlatform()) {
    qstrncpy(platform, chosen, sizeof platform);
    argv[1] = option;
    argv[2] = platform;
    argc = 3;
  }
  previousHandler = qInstallMessageHandler(onQtMessage);
  // The first form's text needs the font configuration, which takes fontconfig longer to read than
  // anything else at start-up: it is read while Qt connects to the display. Fontconfig is thread-safe
  // and keeps one configuration per process, which Qt's font database then finds loaded.
  std::thread fonts([] { FcInit(); });
  qt::runtime().application = new QApplication(argc, argv);
  fonts.join();
  QApplication::setApplicationName(QStringLiteral("Quorb"));
  QApplication::setDesktopFileName(QStringLiteral("com.example.Quorb"));
  // The program ends when its forms say so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
  registerPictures();
  qt::installAccessibility();
  qt::watchScreenReaderSwitch();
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
