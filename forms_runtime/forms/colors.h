// Colours: direct 0x00BBGGRR values or references 0x80000000 | n to the system colour n.
#pragma once

#include <cstdint>

namespace forms {

struct Color {
  std::uint32_t value = 0;

  constexpr bool isSystem() const { return (value & 0x80000000u) != 0; }
  constexpr int systemIndex() const { return static_cast<int>(value & 0xFFu); }
  constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(value & 0xFFu); }
  constexpr std::uint8_t green() const { return static_cast<std::uint8_t>((value >> 8) & 0xFFu); }
  constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>((value >> 16) & 0xFFu); }
  friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color systemColor(int index) { return {0x80000000u | static_cast<std::uint32_t>(index)}; }
constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16)};
}

namespace colors {
inline constexpr Color windowBackground = systemColor(5);
inline constexpr Color windowText = systemColor(8);
inline constexpr Color titleBarText = systemColor(9);
inline constexpr Color highlightText = systemColor(14);
inline constexpr Color buttonFace = systemColor(15);
inline constexpr Color buttonText = systemColor(18);
inline constexpr Color black = rgb(0, 0, 0);
inline constexpr Color white = rgb(255, 255, 255);
}  // namespace colors

// A system colour as the standard colour scheme has it; direct colours come back unchanged.
// Backends without a system palette of their own paint with this, and the Qt backend for the
// numbers its desktop's palette has no colour for.
Color standardScheme(Color color);

}  // namespace forms
