// The run time's services: start, forms loaded and unloaded, message boxes, the end of the program.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace forms {

// Prepares the backend; run() calls it, tests call it once before their first form.
void initialize();
int runEventLoop();

// Takes ownership of a form whose native windows have not been made yet, makes them, runs Form_Load.
Form& adopt(std::unique_ptr<Form> form);

// Creates a form of type F with its native windows and runs its Form_Load; it lives until unloaded.
template <class F, class... Args>
F& load(Args&&... args) {
  return static_cast<F&>(adopt(std::make_unique<F>(std::forward<Args>(args)...)));
}

// Shows a form, non-modally and with no owner, at the window system's default placement.
void show(Form& form);

// Destroys a form's windows at once; the object itself goes when the current event is handled.
void unload(Form& form);

// Loads and shows the start-up form; then the program waits for input.
template <class F>
F& start() {
  F& form = load<F>();
  show(form);
  return form;
}

// Starts the program with F as its start-up form and runs the event loop until it ends.
template <class F>
int run() {
  initialize();
  start<F>();
  return runEventLoop();
}

// A modal message box; style 0 is a single OK button and no icon.
void MsgBox(std::string_view text, int style, std::string_view title);

// Ends the program at once: every window is destroyed and no further handler runs.
void End();
bool ended();

// After a window move, makes the window system apply it and holds it on screen for one display frame,
// so that each position of a movement is seen. Can be turned off for measuring the moves alone.
void holdFrame(Form& form);
void setFrameHold(bool enabled);

Control* focusedControl();

// The forms that exist now, in the order they were loaded.
std::vector<Form*> loadedForms();

}  // namespace forms
