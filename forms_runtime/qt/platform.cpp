// Which Qt platform the program runs on when the user has chosen none.
#include <QtGlobal>

#include "native.h"

namespace forms::qt {

const char* chosenPlatform() {
  // A platform the user names always wins.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return nullptr;
  // Outside a Wayland session X is Qt's own choice already.
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return nullptr;
  // On a Wayland session with an X server at hand, only an X window can be moved by the program,
  // so that the window itself shakes; without one, a native Wayland window.
  if (!qEnvironmentVariableIsEmpty("DISPLAY") && xServerAnswers()) return "xcb";
  return "wayland";
}

}  // namespace forms::qt
