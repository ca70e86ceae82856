// The headless backend's state: one struct per native window, and the queues tests fill.
#pragma once

#include <deque>
#include <string>

#include "forms/backend.h"
#include "forms/testing.h"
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
  Control* focus = nullptr;
  std::vector<Step> steps;
  std::deque<int> menuAnswers;
  int messageBoxAnswers = 0;
  testing::MenuSeen menuSeen;
  testing::MessageBoxSeen messageBoxSeen;
  int placed = 0;  // how many forms the default placement has put on the screen
  bool running = false;
};

State& state();

}  // namespace forms::headless
