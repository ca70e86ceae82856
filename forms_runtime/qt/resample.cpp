// A picture at a ratio without a set of its own: the next larger set averaged down on its container's grid.
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "native.h"

namespace forms::qt {

namespace {

// How much of each set pixel (bitmap column or row) falls into each device pixel at the ratio, in set
// pixels. Device pixel k of the container covers set pixels k * scale / ratio up to (k + 1) * scale / ratio,
// the same grid for every picture, so pictures meet where they meet in the set; the part of a device
// pixel's footprint that falls outside the bitmap is left out.
struct Tap {
  int index;
  double weight;
};
std::vector<std::vector<Tap>> footprints(int firstDevice, int count, int bitmapStart, int bitmapSize, double scale,
                                         double ratio) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(count));
  const double step = scale / ratio;
  for (int k = 0; k < count; ++k) {
    const double from = (firstDevice + k) * step - bitmapStart;
    const double to = from + step;
    const int first = std::max(0, static_cast<int>(std::floor(from)));
    const int last = std::min(bitmapSize - 1, static_cast<int>(std::ceil(to)) - 1);
    for (int i = first; i <= last; ++i) {
      const double weight = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
      if (weight > 1e-9) taps[static_cast<size_t>(k)].push_back({i, weight});
    }
  }
  return taps;
}

}  // namespace

QImage resampled(const QImage& set, double scale, PixelRect box, double ratio) {
  const QImage source = set.convertToFormat(QImage::Format_RGB32);
  const int left = toDevice(box.left, ratio);
  const int top = toDevice(box.top, ratio);
  const int width = toDevice(box.right(), ratio) - left;
  const int height = toDevice(box.bottom(), ratio) - top;
  const auto columns = footprints(left, width, toDevice(box.left, scale), source.width(), scale, ratio);
  const auto rows = footprints(top, height, toDevice(box.top, scale), source.height(), scale, ratio);

  // Across first, every source row into the device columns; then down.
  std::vector<double> across(static_cast<size_t>(source.height()) * static_cast<size_t>(width) * 3);
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      double sum[3] = {}, total = 0;
      for (const Tap& tap : columns[static_cast<size_t>(x)]) {
        const QRgb colour = row[tap.index];
        sum[0] += tap.weight * qRed(colour);
        sum[1] += tap.weight * qGreen(colour);
        sum[2] += tap.weight * qBlue(colour);
        total += tap.weight;
      }
      double* out = &across[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
      for (int c = 0; c < 3; ++c) out[c] = total > 0 ? sum[c] / total : 255;
    }
  }
  QImage result(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < width; ++x) {
      double sum[3] = {}, total = 0;
      for (const Tap& tap : rows[static_cast<size_t>(y)]) {
        const double* in = &across[(static_cast<size_t>(tap.index) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
        for (int c = 0; c < 3; ++c) sum[c] += tap.weight * in[c];
        total += tap.weight;
      }
      int channel[3];
      for (int c = 0; c < 3; ++c) channel[c] = total > 0 ? static_cast<int>(sum[c] / total + 0.5) : 255;
      line[x] = qRgb(channel[0], channel[1], channel[2]);
    }
  }
  return result;
}

}  // namespace forms::qt
