// A picture at a dpi without a set of its own: the next larger set averaged down on its container's grid.
#include <tuple>

#include "forms/resample.h"
#include "native.h"

namespace forms::win32 {

// The result is cached by source bitmap, box corner and dpi. The corner counts because the
// averaging depends on where the picture lies on the container's grid, so one picture at two
// places gets two bitmaps. The cache keeps the handle for later calls, so callers select it but
// must not delete it.
HBITMAP resampled(const Picture& picture, PixelRect box, int dpi, int width, int height) {
  auto& cache = state().resampled;
  const auto key = std::make_tuple(picture.bitmap, box.left, box.top, dpi);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  DIBSECTION section{};
  check(GetObjectW(picture.bitmap, sizeof section, &section), "GetObjectW DIB section");
  const int sourceWidth = section.dsBm.bmWidth;
  const int sourceHeight = section.dsBm.bmHeight;
  // A width of 13 gives (13 + 3) & ~3 = 16 bytes per row, the last 3 being padding.
  const int stride = (sourceWidth + 3) & ~3;  // rows of 8-bit pixels end on a DWORD boundary
  const auto* indices = static_cast<const unsigned char*>(section.dsBm.bmBits);
  RGBQUAD palette[256] = {};
  // GetDIBColorTable reads the palette of the bitmap selected into a device context, hence this
  // temporary one; the bitmap is selected out again before the context is deleted.
  HDC source = check(CreateCompatibleDC(nullptr), "CreateCompatibleDC");
  HGDIOBJ old = SelectObject(source, picture.bitmap);
  GetDIBColorTable(source, 0, 256, palette);
  SelectObject(source, old);
  DeleteDC(source);

  // The set's pixels as colours, the top row first (the DIB section is bottom-up).
  RgbPixels pixels{sourceWidth, sourceHeight, {}};
  pixels.rgb.reserve(static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight) * 3);
  for (int y = 0; y < sourceHeight; ++y) {
    const unsigned char* row = indices + static_cast<size_t>(sourceHeight - 1 - y) * static_cast<size_t>(stride);
    for (int x = 0; x < sourceWidth; ++x) {
      const RGBQUAD& colour = palette[row[x]];
      pixels.rgb.insert(pixels.rgb.end(), {colour.rgbRed, colour.rgbGreen, colour.rgbBlue});
    }
  }
  const Scale at{dpi};
  // For a box at left 8, a 144 dpi set and a 120 dpi window, setLeft is 12, deviceLeft 10,
  // setScale 1.5 and deviceScale 1.25.
  const RgbPixels averaged = averagedOntoGrid(pixels, {.setLeft = MulDiv(box.left, picture.dpi, 96),
                                                       .setTop = MulDiv(box.top, picture.dpi, 96),
                                                       .deviceLeft = at.toDevice(box.left),
                                                       .deviceTop = at.toDevice(box.top),
                                                       .width = width,
                                                       .height = height,
                                                       .setScale = picture.dpi / 96.0,
                                                       .deviceScale = dpi / 96.0});

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel fills a DWORD, so rows have no padding and the copy below can run straight
  // through.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap =
      check(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), "CreateDIBSection (resampled)");
  auto* out = static_cast<unsigned char*>(bits);
  for (size_t i = 0; i < averaged.rgb.size(); i += 3, out += 4) {
    // The DIB stores blue first, while the averaged pixels are red, green, blue.
    out[0] = averaged.rgb[i + 2];
    out[1] = averaged.rgb[i + 1];
    out[2] = averaged.rgb[i];
    out[3] = 0;
  }
  cache.emplace(key, bitmap);
  return bitmap;
}

}  // namespace forms::win32
