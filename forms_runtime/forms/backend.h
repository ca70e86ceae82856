// What every backend implements: the native side of forms, controls and the run time's services.
// Only the neutral layer calls these; the program uses forms/runtime.h and the controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/form.h"

namespace forms::backend {

void initialize();
// Runs until quit(); returns the program's exit status.
int runEventLoop();
void quit();

// Makes the native windows of a form and of all its windowed controls, hidden.
void createForm(Form& form);
// Destroys them; the objects stay until the neutral layer deletes them.
void destroyForm(Form& form);
// Shows at the window system's default placement; the neutral layer then focuses the first control.
void showForm(Form& form);
void setEnabled(Form& form, bool enabled);

// The outer top-left corner of a form on the screen in logical pixels, frame included.
struct Point {
  int x = 0;
  int y = 0;
};
Point outerPosition(const Form& form);
void moveTo(Form& form, Point outer);
// The move has been applied by the window system; now keep it on screen for one frame.
void holdFrame(Form& form);

void setText(TextBox& box, const std::string& text);
std::string text(const TextBox& box);
void setFocus(Control& control);
// The control the window system has given the focus to, or null where it cannot tell.
Control* focusedControl();

// Reads text out once to a screen reader, by itself, while the focus stays where it is: called after
// the text of a live box has been set.
void announce(TextBox& box, const std::string& text);

// Shows the items of a menu, left button only; returns the chosen item's position or -1 when it was
// dismissed. With no place it opens at the pointer (a press); otherwise with its top-left corner at
// that pixel of the form's client area and its first item current (a key), so that a screen reader
// reads that item out.
int popupMenu(Form& form, Menu& menu, std::optional<Point> at);
// A modal box with the text, one OK button and no icon.
void messageBox(std::string_view text, std::string_view title);

// Shows the fatal report where the window system allows; the neutral layer has written it to standard
// error before and ends the program afterwards.
void reportFatal(std::string_view message);

}  // namespace forms::backend
