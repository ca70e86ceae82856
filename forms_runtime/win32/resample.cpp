// A picture at a dpi without a set of its own: the next larger set averaged down on its container's grid.
#include <algorithm>
#include <tuple>
#include <vector>

#include "native.h"

namespace forms::win32 {

namespace {

// How much of each set pixel (bitmap column or row) falls into each device pixel of the window's dpi, in
// 1/dpi-th parts of a set pixel. Device pixel k of the container covers set pixels k * set / dpi up to
// (k + 1) * set / dpi, the same grid for every picture, so pictures meet where they meet in the set; the
// part of a device pixel's footprint that falls outside the bitmap is left out.
struct Tap {
  int index;
  int weight;
};
std::vector<std::vector<Tap>> footprints(int firstDevice, int count, int bitmapStart, int bitmapSize, int set, int dpi) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const long long from = static_cast<long long>(firstDevice + k) * set;  // in 1/dpi-th set pixels
    const long long to = from + set;
    const int first = std::max(0, static_cast<int>(from / dpi) - bitmapStart);
    const int last = std::min(bitmapSize - 1, static_cast<int>((to - 1) / dpi) - bitmapStart);
    for (int i = first; i <= last; ++i) {
      const long long start = static_cast<long long>(i + bitmapStart) * dpi;
      const int weight = static_cast<int>(std::min(to, start + dpi) - std::max(from, start));
      if (weight > 0) taps[static_cast<size_t>(k)].push_back({i, weight});
    }
  }
  return taps;
}

}  // namespace

HBITMAP resampled(const Picture& picture, PixelRect box, int dpi, int width, int height) {
  auto& cache = state().resampled;
  const auto key = std::make_tuple(picture.bitmap, box.left, box.top, dpi);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  DIBSECTION section{};
  check(GetObjectW(picture.bitmap, sizeof section, &section), "GetObjectW DIB section");
  const int sourceWidth = section.dsBm.bmWidth;
  const int sourceHeight = section.dsBm.bmHeight;
  const int stride = (sourceWidth + 3) & ~3;  // rows of 8-bit pixels end on a DWORD boundary
  const auto* indices = static_cast<const unsigned char*>(section.dsBm.bmBits);
  RGBQUAD palette[256] = {};
  HDC source = check(CreateCompatibleDC(nullptr), "CreateCompatibleDC");
  HGDIOBJ old = SelectObject(source, picture.bitmap);
  GetDIBColorTable(source, 0, 256, palette);
  SelectObject(source, old);
  DeleteDC(source);

  const Scale at{dpi};
  const auto columns = footprints(at.toDevice(box.left), width, MulDiv(box.left, picture.dpi, 96), sourceWidth, picture.dpi, dpi);
  const auto rows = footprints(at.toDevice(box.top), height, MulDiv(box.top, picture.dpi, 96), sourceHeight, picture.dpi, dpi);

  // Across first, every source row into the device columns; then down. The DIB section is bottom-up.
  std::vector<double> across(static_cast<size_t>(sourceHeight) * static_cast<size_t>(width) * 3);
  for (int y = 0; y < sourceHeight; ++y) {
    const unsigned char* row = indices + static_cast<size_t>(sourceHeight - 1 - y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x) {
      double sum[3] = {}, total = 0;
      for (const Tap& tap : columns[static_cast<size_t>(x)]) {
        const RGBQUAD& colour = palette[row[tap.index]];
        sum[0] += tap.weight * colour.rgbBlue;
        sum[1] += tap.weight * colour.rgbGreen;
        sum[2] += tap.weight * colour.rgbRed;
        total += tap.weight;
      }
      double* out = &across[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
      for (int c = 0; c < 3; ++c) out[c] = total > 0 ? sum[c] / total : 255;
    }
  }

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = check(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), "CreateDIBSection (resampled)");
  auto* pixels = static_cast<unsigned char*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum[3] = {}, total = 0;
      for (const Tap& tap : rows[static_cast<size_t>(y)]) {
        const double* in = &across[(static_cast<size_t>(tap.index) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
        for (int c = 0; c < 3; ++c) sum[c] += tap.weight * in[c];
        total += tap.weight;
      }
      unsigned char* out = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      for (int c = 0; c < 3; ++c) out[c] = static_cast<unsigned char>(total > 0 ? sum[c] / total + 0.5 : 255);
      out[3] = 0;
    }
  }
  cache.emplace(key, bitmap);
  return bitmap;
}

}  // namespace forms::win32
