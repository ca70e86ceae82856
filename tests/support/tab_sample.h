// A small form whose focusable controls are declared in another order than their tab indexes, one of them
// inside a picture box: Tab has to follow the indexes, not the order the windows were made in.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"

struct TabSample : forms::Form {
  TabSample() : forms::Form("TabSample", {.caption = "tab order", .clientWidth = 3000, .clientHeight = 1500}) {}
  forms::TextBox third{*this, "third", {0, 0, 900, 300}, {.tabIndex = 2}};
  forms::PictureBox box{*this, "box", {0, 600, 3000, 900}, {.tabIndex = 3}};
  forms::TextBox first{box, "first", {0, 0, 900, 300}, {.tabIndex = 0}};
  forms::CommandButton second{*this, "second", {1500, 0, 900, 300}, {.caption = "second", .tabIndex = 1}};
};

// Where Tab, and then Shift+Tab, take the focus from the first control, one key at a time.
inline const std::vector<std::string> kTabsForward{"second", "third", "first", "second"};
inline const std::vector<std::string> kTabsBackward{"first", "third", "second", "first"};
