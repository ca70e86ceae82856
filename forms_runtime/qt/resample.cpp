// A picture at a ratio without a set of its own: the next larger set averaged down on its container's grid.
#include <QImage>

#include "forms/resample.h"
#include "native.h"

namespace forms::qt {

// Unpacks the set into tight RGB bytes, lets averagedOntoGrid do the averaging and packs its
// answer into a new opaque image. The result carries no device pixel ratio; picture() has pixmapOf
// set it.
QImage resampled(const QImage& set, double scale, PixelRect box, double ratio) {
  // One 32-bit QRgb per pixel, whatever format the set came in, so the rows can be read through
  // the cast below.
  const QImage source = set.convertToFormat(QImage::Format_RGB32);
  RgbPixels pixels{source.width(), source.height(), {}};
  pixels.rgb.reserve(static_cast<size_t>(source.width()) * static_cast<size_t>(source.height()) * 3);
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      pixels.rgb.insert(pixels.rgb.end(),
                        {static_cast<unsigned char>(qRed(row[x])), static_cast<unsigned char>(qGreen(row[x])),
                         static_cast<unsigned char>(qBlue(row[x]))});
    }
  }
  // Edges are rounded, never the width, as drawPicture does for its clip: at ratio 1.5, left 3 and
  // width 5 give 5 to 12, 7 pixels; rounding 7.5 to 8 would overlap the neighbour.
  const int left = toDevice(box.left, ratio);
  const int top = toDevice(box.top, ratio);
  const RgbPixels averaged = averagedOntoGrid(pixels, {.setLeft = toDevice(box.left, scale),
                                                       .setTop = toDevice(box.top, scale),
                                                       .deviceLeft = left,
                                                       .deviceTop = top,
                                                       .width = toDevice(box.right(), ratio) - left,
                                                       .height = toDevice(box.bottom(), ratio) - top,
                                                       .setScale = scale,
                                                       .deviceScale = ratio});
  QImage result(averaged.width, averaged.height, QImage::Format_RGB32);
  // Runs on across rows, as the averaged bytes have no padding between them.
  const unsigned char* in = averaged.rgb.data();
  for (int y = 0; y < averaged.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < averaged.width; ++x, in += 3) line[x] = qRgb(in[0], in[1], in[2]);
  }
  return result;
}

}  // namespace forms::qt
