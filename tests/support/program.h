// The program started on whichever backend a test links, and Help opened the way a user opens it.
#pragma once

#include <gtest/gtest.h>

#include "forms/runtime.h"
#include "forms/testing.h"
#include "help_window/help_form.h"
#include "main_window/main_form.h"

// The help window, if one is open.
inline Help* helpWindow() {
  for (forms::Form* form : forms::loadedForms()) {
    if (auto* help = dynamic_cast<Help*>(form)) return help;
  }
  return nullptr;
}

// A right press on the title, then the menu's first item, "Help"; null if no help window opened.
inline Help* openHelpThroughMenu(Main& main) {
  forms::testing::answerMenu(0);
  forms::testing::press(main, 220, 20, forms::vbRightButton);
  forms::testing::settle();
  return helpWindow();
}

// Each test starts with Main shown and settled, and ends with every window gone.
class StartedProgram : public testing::Test {
 protected:
  void SetUp() override {
    forms::testing::reset();
    main = &forms::start<Main>();
    forms::testing::settle();
  }
  void TearDown() override { forms::testing::reset(); }

  Main* main = nullptr;
};
