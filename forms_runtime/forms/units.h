// Twips and pixels: design-time positions are twips, the window system works in logical pixels.
#pragma once

namespace forms {

// Window positions are read and written as single-precision twips.
using Twips = float;

inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel; truncating would drift a window by a pixel on every move.
int twipsToPixels(Twips twips);
constexpr Twips pixelsToTwips(int pixels) { return static_cast<Twips>(pixels * kTwipsPerPixel); }

struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  constexpr bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A control's place in its container as the layout table gives it, in whole twips.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  PixelRect pixels() const;
};

}  // namespace forms
