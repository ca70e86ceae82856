// What the headless backend tells its test drivers' hook of a menu or a box it is asked to show.
#pragma once

#include <optional>
#include <string_view>

#include "forms/backend.h"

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
