// What the Qt backend tells the test drivers' hook of a menu or a box about to be shown: the widget.
#pragma once

#include <optional>

#include "forms/backend.h"

class QMenu;
class QMessageBox;

namespace forms::backend {

struct MenuShown {
  QMenu& menu;
  std::optional<Point> at;  // the pixel of the client area it opens at; none: at the pointer
};
struct BoxShown {
  QMessageBox& box;
};

}  // namespace forms::backend
