// Twips to pixels and back.
#include "forms/units.h"

#include <cmath>

namespace forms {

// Divides by kTwipsPerPixel and rounds halves away from zero, so -7.5 twips give -1 pixel.
int twipsToPixels(Twips twips) { return static_cast<int>(std::lround(twips / static_cast<float>(kTwipsPerPixel))); }

PixelRect Bounds::pixels() const {
  // Each value is rounded alone: left 7 and width 7 both give 0, though their sum, 14, would give
  // 1.
  return {twipsToPixels(static_cast<Twips>(left)), twipsToPixels(static_cast<Twips>(top)),
          twipsToPixels(static_cast<Twips>(width)), twipsToPixels(static_cast<Twips>(height))};
}

}  // namespace forms
