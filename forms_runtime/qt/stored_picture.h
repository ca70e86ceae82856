// The form the build stores the pictures and the icon in, ready to draw: a small header, then the
// rows of 32-bit pixels one after the other, each word as QImage holds it in memory.
#pragma once

#include <cstdint>

namespace forms::qt {

struct StoredPicture {
  static constexpr std::uint32_t kMagic = 0x78695051;  // "QPix" in the file
  std::uint32_t magic;
  std::uint32_t width;
  std::uint32_t height;
  // A QImage::Format: Format_RGB32 (0xffRRGGBB) for the pictures, which are opaque, and
  // Format_ARGB32_Premultiplied for the icon. Both are the formats Qt's raster pixmaps hold.
  std::uint32_t format;
};
static_assert(sizeof(StoredPicture) == 16, "the pixels after the header stay 16-byte aligned");

}  // namespace forms::qt
