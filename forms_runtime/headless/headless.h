// What only the headless backend can tell a test: the window moves and frame holds, in order.
#pragma once

#include <vector>

#include "forms/backend.h"

namespace forms::headless {

struct Step {
  enum Kind { Move, Hold } kind;
  backend::Point at;  // the outer position after the step
  friend bool operator==(const Step& a, const Step& b) {
    return a.kind == b.kind && a.at.x == b.at.x && a.at.y == b.at.y;
  }
};

const std::vector<Step>& steps();
void clearSteps();

}  // namespace forms::headless
