// What the headless backend tells its test drivers: the window moves and frame holds in order, and
// the menus and boxes it is asked to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/backend.h"

namespace forms::headless {

using Point = backend::Point;

struct Step {
  enum Kind { Move, Hold } kind;
  Point at;  // the outer position after the step
  friend bool operator==(const Step& a, const Step& b) {
    return a.kind == b.kind && a.at.x == b.at.x && a.at.y == b.at.y;
  }
};

const std::vector<Step>& steps();
void clearSteps();

// The system's setting for less motion, which a real one lets the user switch; off unless a test turns
// it on.
void setReducedMotion(bool reduced);

// What has been read out to a screen reader: how many times, and the last text.
struct Announced {
  int count = 0;
  std::string last;
};
const Announced& announced();

}  // namespace forms::headless

namespace forms::backend {

// The subject of the menu hook: the menu shown, and the choice the drivers give (-1 dismisses it).
struct MenuShown {
  const Menu& menu;
  std::optional<Point> at;  // the pixel of the client area it opened at; none: at the pointer
  int choice = -1;
};
// The subject of the message box and fatal report hooks.
struct BoxShown {
  std::string_view text;
  std::string_view title;
};

}  // namespace forms::backend
