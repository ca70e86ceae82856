// Build step: writes a picture or icon as the program draws it (stored_picture.h), so that loading it
// is wrapping its bytes in an image, with no decoder and no conversion at start.
//   store_picture opaque|alpha IN OUT
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstring>

#include "stored_picture.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "opaque") != 0 && std::strcmp(argv[1], "alpha") != 0)) {
    std::fprintf(stderr, "usage: %s opaque|alpha IN OUT\n", argv[0]);
    return 2;
  }
  const QCoreApplication app(argc, argv);
  QImageReader reader(QString::fromLocal8Bit(argv[2]));
  QImage image = reader.read();
  if (image.isNull()) {
    std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(reader.errorString()));
    return 1;
  }
  const bool opaque = std::strcmp(argv[1], "opaque") == 0;
  if (opaque && image.hasAlphaChannel()) {
    std::fprintf(stderr, "%s: an opaque picture has an alpha channel\n", argv[2]);
    return 1;
  }
  image.convertTo(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  const forms::qt::StoredPicture header{forms::qt::StoredPicture::kMagic, static_cast<std::uint32_t>(image.width()),
                                        static_cast<std::uint32_t>(image.height()),
                                        static_cast<std::uint32_t>(image.format())};
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  bool written = std::fwrite(&header, sizeof header, 1, out) == 1;
  const auto row = static_cast<std::size_t>(image.width()) * 4;
  for (int y = 0; written && y < image.height(); ++y) written = std::fwrite(image.constScanLine(y), row, 1, out) == 1;
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[3]);
    std::remove(argv[3]);
    return 1;
  }
  return 0;
}
