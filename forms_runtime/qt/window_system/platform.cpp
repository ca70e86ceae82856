// Which Qt platform the program runs on when the user has chosen none.
#include <QtGlobal>

#include <algorithm>
#include <string>

#include "window_system.h"

namespace forms::qt {

namespace {

std::optional<XServerAnswer> answered;

// Whether the compositor draws X windows enlarged on some output, so that through X the window would
// be blurred or blocky there. At a scale above 1, a compositor that lets X programs draw in device
// pixels gives X a screen as large as its outputs' pixels; one that enlarges their windows gives it
// its logical size, smaller than that scaled output.
bool xWindowsEnlarged(const std::vector<WaylandOutput>& outputs, std::optional<QSize> screen) {
  return screen && std::any_of(outputs.begin(), outputs.end(), [&](const WaylandOutput& output) {
           return output.scale > 1 &&
                  (screen->width() < output.pixels.width() || screen->height() < output.pixels.height());
         });
}

}  // namespace

PlatformChoice::PlatformChoice() {
  const bool onWayland =
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("QT_QPA_PLATFORM").toLower().contains("wayland");
  // A platform the user names always wins; outside a Wayland session X is Qt's own choice already.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    known_ = Known::leftToQt;
  } else if (!qEnvironmentVariableIsEmpty("SWAYSOCK")) {
    // sway never carries out an X window's moves, and enlarges X windows at a scale above 1: a native
    // window shakes inside just the same and is sharp. sway names its socket in its clients' environment.
    known_ = Known::nativeFirst;
  } else if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    known_ = Known::wayland;
  } else {
    // Both questions go out now, the X server's first: its child is forked before any thread starts.
    x_.emplace();
    outputs_ = std::thread([this] {
      routeWaylandLog();
      outputsRead_ = waylandOutputs();
    });
    return;
  }
  // The client library's own lines reach Qt's handler from its first connection on, loaded here
  // where no reader of the compositor's does it alongside.
  if (onWayland) routeWaylandLog();
}

PlatformChoice::~PlatformChoice() {
  if (outputs_.joinable()) outputs_.join();
}

const char* PlatformChoice::platform(std::string& whyNotX) {
  // A native window where X would serve worse, and X still where Qt's Wayland plugin is missing.
  static const char nativeFirst[] = "wayland;xcb";
  switch (known_) {
    case Known::leftToQt: return nullptr;
    case Known::nativeFirst: return nativeFirst;
    case Known::wayland: return "wayland";
    case Known::asked: break;
  }
  // On a Wayland session with an X server at hand, only an X window can be moved by the program, so
  // that the window itself shakes, unless the compositor would enlarge the X window; without an X
  // server, a native Wayland window. The compositor's outputs are waited for either way: nothing the
  // choice started outlives it.
  const XServerAnswer answer = x_->answer();
  answered = answer;
  outputs_.join();
  if (answer == XServerAnswer::answers) {
    // Only at a scale above 1 does the X screen's size matter; the check brought it along.
    return xWindowsEnlarged(outputsRead_, x_->screen()) ? nativeFirst : "xcb";
  }
  // An X server named but not there is worth a word: the window will not shake itself.
  const std::string display = "\"" + qgetenv("DISPLAY").toStdString() + "\"";
  whyNotX = answer == XServerAnswer::silent ? "the X display " + display + " did not answer within " +
                                                  std::to_string(kXServerDeadline.count()) + " ms"
                                            : "could not connect to the X display " + display;
  return "wayland";
}

std::optional<XServerAnswer> xServerAnswered() { return answered; }

}  // namespace forms::qt
