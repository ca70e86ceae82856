// What a backend reports to the program: presses, clicks and close requests, in the run time's terms.
#pragma once

#include <cstdint>

#include "forms/controls.h"
#include "forms/form.h"

namespace forms::events {

// A button went down on a container's own client area at pixel (x, y): the press goes to the
// front-most window-less control there that takes mouse input, else to the container's own handler.
// The second press of a double-click is not a press: backends do not report it.
void mouseDown(Container& container, int x, int y, std::int16_t button, std::int16_t shift);

void click(CommandButton& button);

// The user asked to close a form through its frame. A disabled form refuses; otherwise it is
// unloaded. Returns whether it was.
bool closeRequested(Form& form);

}  // namespace forms::events
