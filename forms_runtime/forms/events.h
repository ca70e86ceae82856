// What a backend reports to the program: presses, clicks and close requests, in the run time's terms.
#pragma once

#include <cstdint>

#include "forms/controls.h"
#include "forms/form.h"

namespace forms::events {

// Each entry point runs its handler inside one event. A form unloaded while an event is handled (Back
// unloading Help) loses its windows at once, but its object is deleted only when the outermost event
// returns, so the handler that unloaded it may still return through its own code. Outside any event,
// unload deletes the object before it returns.

// A button went down on a container's own client area at pixel (x, y): the press goes to the
// front-most window-less control there that takes mouse input, else to the container's own handler.
// The second press of a double-click is not a press: backends do not report it.
void mouseDown(Container& container, int x, int y, std::int16_t button, std::int16_t shift);

void click(CommandButton& button);

using Key = forms::Key;
// A key went down on the control that has the focus. Returns whether the program took it; the
// backend then swallows the key, so that the control's own behaviour (an edit box's menu) never
// shows. A disabled form refuses, as it refuses presses.
bool keyDown(Control& control, Key key);

// The user asked to close a form through its frame. A disabled form refuses; otherwise it is
// unloaded. Returns whether it was.
bool closeRequested(Form& form);

}  // namespace forms::events
