// Averaging a picture set down onto a container's device grid.
#include "forms/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace forms {

namespace {

struct Tap {
  int index;
  double weight;
};

// How much of each set pixel (column or row) falls into each device pixel, in set pixels. Device pixel k
// covers set pixels k * step up to (k + 1) * step, counted from the container's corner.
std::vector<std::vector<Tap>> footprints(int firstDevice, int count, int setStart, int setSize, double step) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const double from = (firstDevice + k) * step - setStart;
    const double to = from + step;
    const int first = std::max(0, static_cast<int>(std::floor(from)));
    const int last = std::min(setSize - 1, static_cast<int>(std::ceil(to)) - 1);
    for (int i = first; i <= last; ++i) {
      const double weight = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
      if (weight > 1e-9) taps[static_cast<std::size_t>(k)].push_back({i, weight});
    }
  }
  return taps;
}

std::size_t at(int x, int y, int width) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

}  // namespace

RgbPixels averagedOntoGrid(const RgbPixels& set, const GridPlace& place) {
  const double step = place.setScale / place.deviceScale;
  const auto columns = footprints(place.deviceLeft, place.width, place.setLeft, set.width, step);
  const auto rows = footprints(place.deviceTop, place.height, place.setTop, set.height, step);

  // Across first, every set row into the device columns; then down.
  std::vector<double> across(static_cast<std::size_t>(set.height) * static_cast<std::size_t>(place.width) * 3);
  for (int y = 0; y < set.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      double sum[3] = {}, total = 0;
      for (const Tap& tap : columns[static_cast<std::size_t>(x)]) {
        for (int c = 0; c < 3; ++c)
          sum[c] += tap.weight * set.rgb[at(tap.index, y, set.width) + static_cast<std::size_t>(c)];
        total += tap.weight;
      }
      for (int c = 0; c < 3; ++c)
        across[at(x, y, place.width) + static_cast<std::size_t>(c)] = total > 0 ? sum[c] / total : 255;
    }
  }
  RgbPixels result{place.width, place.height, std::vector<unsigned char>(at(0, place.height, place.width))};
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      double sum[3] = {}, total = 0;
      for (const Tap& tap : rows[static_cast<std::size_t>(y)]) {
        for (int c = 0; c < 3; ++c)
          sum[c] += tap.weight * across[at(x, tap.index, place.width) + static_cast<std::size_t>(c)];
        total += tap.weight;
      }
      for (int c = 0; c < 3; ++c) {
        result.rgb[at(x, y, place.width) + static_cast<std::size_t>(c)] =
            static_cast<unsigned char>(total > 0 ? std::lround(sum[c] / total) : 255);
      }
    }
  }
  return result;
}

}  // namespace forms
