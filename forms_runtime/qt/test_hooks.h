// What a Qt test can do inside modal pop-ups and at window moves, in place of the drivers; unset by reset().
#pragma once

#include <functional>

class QMenu;
class QMessageBox;

namespace forms {
class Form;
}

namespace forms::qt::hooks {

// Called with the menu or box (the fatal report's too) set up and about to block; a zero-time timer
// started here fires inside the modal loop.
extern std::function<void(QMenu&)> menuShown;
extern std::function<void(QMessageBox&)> messageBoxShown;
// Called when the window system has processed a move of the form, before the frame hold waits.
extern std::function<void(Form&)> moveApplied;

}  // namespace forms::qt::hooks
