// The headless backend's private state: one struct per native window, the record of moves, the end asked for.
#pragma once

#include <string>

#include "forms/backend.h"
#include "headless.h"

namespace forms {

struct Native {
  backend::Point outer;
  bool visible = false;
  bool enabled = true;
  std::string text;
};

}  // namespace forms

namespace forms::headless {

struct State {
  std::vector<Step> steps;
  Announced announced;
  int placed = 0;              // how many forms the default placement has put on the screen
  bool quitRequested = false;  // quit() came, and the next event loop returns at once
  bool reducedMotion = false;
};

State& state();

}  // namespace forms::headless
