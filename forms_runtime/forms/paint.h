// Painting the window-less controls of a container, back to front, with three primitives.
#pragma once

#include <string>

#include "forms/controls.h"

namespace forms {

// What a backend draws with; coordinates are pixels of the container's client area, and the
// backend clips everything to that area.
class Painter {
 public:
  virtual ~Painter() = default;
  // The picture at its natural size with its top left corner at the box's, clipped to the box.
  virtual void drawPicture(const std::string& picture, PixelRect box) = 0;
  // An ellipse filling the box, with a one-pixel outline.
  virtual void fillEllipse(PixelRect box, Color fill, Color outline) = 0;
  // The box filled with the background, then the text wrapped at the box's width, cut off below.
  virtual void drawText(PixelRect box, const std::string& text, Color fore, Color back) = 0;
};

void paintWindowless(const Container& container, Painter& painter);

}  // namespace forms
