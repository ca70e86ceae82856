// The standard colour scheme for backends without a system palette.
#include "forms/colors.h"

#include <array>

namespace forms {

Color standardScheme(Color color) {
  if (!color.isSystem()) return color;
  // Index by system colour number: the classic standard scheme with today's light button face.
  static constexpr std::array<Color, 25> scheme = {
      rgb(200, 200, 200),  // 0 scroll bar
      rgb(58, 110, 165),   // 1 desktop
      rgb(10, 36, 106),    // 2 active caption
      rgb(128, 128, 128),  // 3 inactive caption
      rgb(240, 240, 240),  // 4 menu
      rgb(255, 255, 255),  // 5 window background
      rgb(100, 100, 100),  // 6 window frame
      rgb(0, 0, 0),        // 7 menu text
      rgb(0, 0, 0),        // 8 window text
      rgb(255, 255, 255),  // 9 caption text
      rgb(180, 180, 180),  // 10 active border
      rgb(244, 247, 252),  // 11 inactive border
      rgb(171, 171, 171),  // 12 application workspace
      rgb(0, 120, 215),    // 13 highlight
      rgb(255, 255, 255),  // 14 highlight text
      rgb(240, 240, 240),  // 15 button face
      rgb(160, 160, 160),  // 16 button shadow
      rgb(109, 109, 109),  // 17 grey text
      rgb(0, 0, 0),        // 18 button text
      rgb(0, 0, 0),        // 19 inactive caption text
      rgb(255, 255, 255),  // 20 button highlight
      rgb(105, 105, 105),  // 21 dark shadow 3D
      rgb(227, 227, 227),  // 22 light 3D
      rgb(0, 0, 0),        // 23 tool tip text
      rgb(255, 255, 225),  // 24 tool tip background
  };
  const auto index = static_cast<std::size_t>(color.systemIndex());
  return index < scheme.size() ? scheme[index] : colors::black;
}

}  // namespace forms
