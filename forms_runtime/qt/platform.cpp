// Which Qt platform the program runs on when the user has chosen none.
#include <QtGlobal>

#include <algorithm>
#include <string>

#include "native.h"

namespace forms::qt {

namespace {

// Whether the compositor draws X windows enlarged on some output, so that through X the window would
// be blurred or blocky there. At a scale above 1, a compositor that lets X programs draw in device
// pixels gives X a screen as large as its outputs' pixels; one that enlarges their windows gives it
// its logical size, smaller than that scaled output. Only then does the X screen need asking.
bool xWindowsEnlarged() {
  const std::vector<WaylandOutput> outputs = waylandOutputs();
  if (std::none_of(outputs.begin(), outputs.end(), [](const WaylandOutput& output) { return output.scale > 1; })) {
    return false;
  }
  const std::optional<QSize> screen = xScreenSize();
  return screen && std::any_of(outputs.begin(), outputs.end(), [&](const WaylandOutput& output) {
           return output.scale > 1 &&
                  (screen->width() < output.pixels.width() || screen->height() < output.pixels.height());
         });
}

}  // namespace

const char* chosenPlatform(std::string& whyNotX) {
  // A platform the user names always wins.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return nullptr;
  // Outside a Wayland session X is Qt's own choice already.
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return nullptr;
  // A native window where X would serve worse, and X still where Qt's Wayland plugin is missing.
  static const char nativeFirst[] = "wayland;xcb";
  // sway never carries out an X window's moves, and enlarges X windows at a scale above 1: a native
  // window shakes inside just the same and is sharp. sway names its socket in its clients' environment.
  if (!qEnvironmentVariableIsEmpty("SWAYSOCK")) return nativeFirst;
  // On a Wayland session with an X server at hand, only an X window can be moved by the program,
  // so that the window itself shakes, unless the compositor would enlarge the X window; without an
  // X server, a native Wayland window.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return "wayland";
  const XServerAnswer answer = askXServer(kXServerDeadline);
  if (answer == XServerAnswer::answers) return xWindowsEnlarged() ? nativeFirst : "xcb";
  // An X server named but not there is worth a word: the window will not shake itself.
  const std::string display = "\"" + qgetenv("DISPLAY").toStdString() + "\"";
  whyNotX = answer == XServerAnswer::silent ? "the X display " + display + " did not answer within " +
                                                   std::to_string(kXServerDeadline.count()) + " ms"
                                             : "could not connect to the X display " + display;
  return "wayland";
}

}  // namespace forms::qt
