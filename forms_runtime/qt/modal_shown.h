// What the Qt backend tells the test drivers' hook of a menu or a box about to be shown: the widget.
#pragma once

class QMenu;
class QMessageBox;

namespace forms::backend {

struct MenuShown {
  QMenu& menu;
};
struct BoxShown {
  QMessageBox& box;
};

}  // namespace forms::backend
