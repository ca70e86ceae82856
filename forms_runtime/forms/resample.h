// A picture at a scale without a set of its own: the next larger set averaged down onto its container's
// device grid, the same grid for every picture, so that pictures meet where they meet in the set.
#pragma once

#include <vector>

namespace forms {

// Three bytes a pixel, red, green, blue, the top row first.
struct RgbPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// Where a picture lies: its first column and row in the set's pixels and in the device's, and how many
// device pixels it covers; the set's and the device's pixels per logical pixel.
struct GridPlace {
  int setLeft, setTop;
  int deviceLeft, deviceTop;
  int width, height;
  double setScale, deviceScale;
};

// Each device pixel takes the average of the set's pixels under it, weighted by how much of each it
// covers; the part of its footprint outside the picture is left out.
RgbPixels averagedOntoGrid(const RgbPixels& set, const GridPlace& place);

}  // namespace forms
