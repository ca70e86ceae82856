// TEMPORARY stand-in for the neutral declarations of keys and announcements, until they are merged.
#pragma once

#include <cstdint>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"

namespace forms::events {
enum class Key : std::uint8_t { Return, ContextMenu };
bool keyDown(Control& control, Key key);
}  // namespace forms::events

namespace forms::backend {
void announce(TextBox& box, const std::string& text);
}  // namespace forms::backend

namespace forms {
inline bool readInFull(const Form& form) { return form.name() == "Help"; }
}  // namespace forms
