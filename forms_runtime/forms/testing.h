// Driving real windows from tests, the same way on every backend. Only tests link the drivers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/units.h"

namespace forms::testing {

// A press (and release) of a mouse button at a pixel of a form's client area, delivered to whatever
// window of the backend lies there, with the keys of a Shift value (vbShiftMask, ...) held down.
void press(Form& form, int x, int y, std::int16_t button, std::int16_t shift = 0);
// Two quick presses at the same pixel: the second one reaches the window as a double-click.
void doubleClick(Form& form, int x, int y, std::int16_t button);
// Keys typed into a text box, as a user would.
void type(TextBox& box, std::string_view text);
// A key pressed and released on a form's window, reaching the control that has the focus there, as
// the user's keyboard would. MenuKey is the context-menu key.
enum class Keystroke : std::uint8_t { Return, MenuKey, ShiftF10 };
void pressKey(Form& form, Keystroke key);
// Closes a form through its window frame, as its close button does.
void closeByFrame(Form& form);

// Answers for the next pop-up menu and message box; each answer is used once, in order.
// A menu answer is the item's position, or -1 to dismiss the menu. A message box is closed by its OK
// button, the Escape key or its window frame. With no answer queued, a menu is dismissed and a message
// box closed at once, so that a test never hangs on one.
enum class BoxClosed { ByOk, ByEscape, ByFrame };
void answerMenu(int item);
void answerMessageBox(BoxClosed how = BoxClosed::ByOk);
// Runs an action once, inside the next pop-up menu, message box or fatal report while it is up,
// before the answer: what the user or the system might do meanwhile.
void duringNextModal(std::function<void()> action);

// What the last pop-up menu and message box showed.
struct MenuSeen {
  std::vector<std::string> items;
  int count = 0;  // how many menus were shown in all
  // Where it opened: the pixel of the form's client area it was asked to open at; none: at the pointer.
  struct Pixel {
    int x = 0;
    int y = 0;
  };
  std::optional<Pixel> at;
  int current = -1;  // the item current when it opened; -1 for none
};
MenuSeen lastMenu();
struct MessageBoxSeen {
  std::string text;
  std::string title;
  int style = -1;  // what the box shows in the message box's own terms: 0 for one OK button and no icon
  int count = 0;
  int formsWhenShown = 0;  // how many forms existed while the box was up
};
MessageBoxSeen lastMessageBox();

// The geometry the window system gives: the client area's size and its place on the screen.
PixelRect clientArea(const Form& form);
bool visible(const Form& form);
bool nativeEnabled(const Form& form);

// Lets the backend deliver what is queued (paints, moves) before a check.
void settle();

// Unloads every form and clears the end of the program, ready for the next test.
void reset();

}  // namespace forms::testing
