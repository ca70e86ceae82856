// A small form whose focusable controls are made in another order than their tab indexes, one of them inside
// a picture box. Neither the order they were made in nor its reverse is their tab order, so Tab has to follow
// the indexes.
#pragma once

#include <string>
#include <vector>

#include "forms/form.h"

struct TabSample : forms::Form {
  TabSample() : forms::Form("TabSample", {.caption = "tab order", .clientWidth = 3000, .clientHeight = 1500}) {}
  forms::TextBox third{*this, "third", {0, 0, 900, 300}, {.tabIndex = 2}};
  forms::PictureBox box{*this, "box", {0, 600, 3000, 900}, {.tabIndex = 4}};
  forms::TextBox first{box, "first", {0, 0, 900, 300}, {.tabIndex = 0}};
  forms::CommandButton second{*this, "second", {1500, 0, 900, 300}, {.caption = "second", .tabIndex = 1}};
  forms::TextBox fourth{*this, "fourth", {0, 300, 900, 300}, {.tabIndex = 3}};
};

// Where Tab, and then Shift+Tab, take the focus from the first control, one key at a time.
inline const std::vector<std::string> kTabsForward{"second", "third", "fourth", "first"};
inline const std::vector<std::string> kTabsBackward{"fourth", "third", "second", "first"};
