// What the headless backend tells its test drivers: the window moves and frame holds in order, and
// what it read out (the menus and boxes it is asked to show are in modal_shown.h).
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
