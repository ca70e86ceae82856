// System colours on Linux: each number the forms know is read from the desktop's palette, and this
// table is the one place that says which palette colour stands for which number.
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

#include "native.h"

namespace forms::qt {

namespace {

struct PaletteColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

constexpr PaletteColor active(QPalette::ColorRole role) { return {QPalette::Active, role}; }
constexpr PaletteColor disabled(QPalette::ColorRole role) { return {QPalette::Disabled, role}; }

// Indexed by system colour number. Numbers without a counterpart in the palette (the desktop behind
// the windows, window frames and borders, inactive title bars) keep the standard scheme's colour.
// Title bars belong to the window manager, and the palette has no colours for them: a title bar is
// taken as a highlighted strip, with the text colour the palette keeps for strong backgrounds, so that
// caption text (9) and highlighted text (14) are two colours of the desktop, not one.
const std::array<std::optional<PaletteColor>, 25> fromPalette = {
    std::nullopt,                       // 0 scroll bar
    std::nullopt,                       // 1 desktop
    active(QPalette::Highlight),        // 2 active caption
    std::nullopt,                       // 3 inactive caption
    active(QPalette::Window),           // 4 menu
    active(QPalette::Base),             // 5 window background
    std::nullopt,                       // 6 window frame
    active(QPalette::WindowText),       // 7 menu text
    active(QPalette::Text),             // 8 window text
    active(QPalette::BrightText),       // 9 caption text
    std::nullopt,                       // 10 active border
    std::nullopt,                       // 11 inactive border
    active(QPalette::Dark),             // 12 application workspace
    active(QPalette::Highlight),        // 13 highlight
    active(QPalette::HighlightedText),  // 14 highlighted text
    active(QPalette::Button),           // 15 button face
    active(QPalette::Dark),             // 16 button shadow
    disabled(QPalette::Text),           // 17 grey text
    active(QPalette::ButtonText),       // 18 button text
    std::nullopt,                       // 19 inactive caption text
    active(QPalette::Light),            // 20 button highlight
    active(QPalette::Shadow),           // 21 dark shadow 3D
    active(QPalette::Midlight),         // 22 light 3D
    active(QPalette::ToolTipText),      // 23 tool tip text
    active(QPalette::ToolTipBase),      // 24 tool tip background
};

}  // namespace

QColor toQColor(Color color) {
  if (color.isSystem()) {
    const auto index = static_cast<std::size_t>(color.systemIndex());
    if (index < fromPalette.size() && fromPalette[index]) {
      return QGuiApplication::palette().color(fromPalette[index]->group, fromPalette[index]->role);
    }
  }
  const Color resolved = standardScheme(color);
  return {resolved.red(), resolved.green(), resolved.blue()};
}

}  // namespace forms::qt
