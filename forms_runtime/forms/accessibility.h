// What a screen reader is told about a form: names, roles, and the window-less controls as elements
// of their container, with the one action of a picture that takes presses. Backends only translate it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/controls.h"

namespace forms::accessibility {

// Role, what a screen reader is told a control is, is in forms/controls.h with the other facts of each
// kind.

// A window-less control as a screen reader lists it inside its container.
struct Element {
  Control* control = nullptr;
  Role role = Role::Picture;
  std::string name;
  // Its place in the container's client area, cut to what the container shows.
  PixelRect rect;
  // It has a MouseDown handler: its one action is a left press at the centre of its place.
  bool pressable = false;
};

// What a screen reader is told the control is: its kind's role, but Alert for a form read in full as it
// opens. None for a shape, which is decoration.
std::optional<Role> role(const Control& control);

// The name a control is read out by: the one the program gave it, else its caption.
std::string name(const Control& control);

// The window-less controls of a container in its stacking order, front-most first; shapes are
// decoration and left out. A container's windowed controls lie in front of all of these.
std::vector<Element> elements(const Container& container);

// The action of a pressable element: a left press at the centre of its place, through the same
// path as the pointer's, so the front-most control there gets it. Returns false when the element
// takes no presses or its form refuses input (disabled, or the program has ended).
bool press(const Element& element);

}  // namespace forms::accessibility
