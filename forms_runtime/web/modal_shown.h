// What the web backend tells its test drivers of the menus and boxes it shows.
#pragma once

#include <optional>
#include <string_view>

#include "forms/backend.h"

namespace forms::backend {

// The subject of the menu hook: the menu shown, in the page by now, and where it was asked to open.
struct MenuShown {
  const Menu& menu;
  std::optional<Point> at;  // the pixel of the client area it opened at; none: at the pointer
};
// The subject of the message box and fatal report hooks: the box is in the page by now.
struct BoxShown {
  std::string_view text;
  std::string_view title;
};

}  // namespace forms::backend
