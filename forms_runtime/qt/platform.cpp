// Which Qt platform the program runs on when the user has chosen none.
#include <QtGlobal>

#include <string>

#include "native.h"

namespace forms::qt {

const char* chosenPlatform(std::string& whyNotX) {
  // A platform the user names always wins.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return nullptr;
  // Outside a Wayland session X is Qt's own choice already.
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return nullptr;
  // On a Wayland session with an X server at hand, only an X window can be moved by the program,
  // so that the window itself shakes; without one, a native Wayland window.
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return "wayland";
  const XServerAnswer answer = askXServer(kXServerDeadline);
  if (answer == XServerAnswer::answers) return "xcb";
  // An X server named but not there is worth a word: the window will not shake itself.
  const std::string display = "\"" + qgetenv("DISPLAY").toStdString() + "\"";
  whyNotX = answer == XServerAnswer::silent ? "the X display " + display + " did not answer within " +
                                                   std::to_string(kXServerDeadline.count()) + " ms"
                                             : "could not connect to the X display " + display;
  return "wayland";
}

}  // namespace forms::qt
