// The pictures and icons compiled into the program, each loaded once for the whole run.
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <iterator>
#include <map>
#include <tuple>
#include <utility>

#include "forms/fatal.h"
#include "forms/picture_scales.h"
#include "native.h"

namespace forms::qt {

namespace {

// Reads a compiled-in image in the format its name says. Left to guess, Qt would load every image
// format plugin to ask each whether it reads the file.
QImage readResource(const QString& path, const char* format) {
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// The set drawn for a ratio: its own, else the next larger one, else the largest.
double drawnScaleFor(double ratio) {
  for (const double scale : pictures::kScales) {
    if (scale >= ratio - 1e-9) return scale;
  }
  return std::end(pictures::kScales)[-1];
}

QImage readPicture(const std::string& name, double scale) {
  const QString suffix = scale == 1.0 ? QString() : QStringLiteral("@%1x").arg(scale);
  return readResource(QStringLiteral(":/pictures/%1%2.bmp").arg(QString::fromStdString(name), suffix), "bmp");
}

}  // namespace

const QPixmap& picture(const std::string& name, double ratio, PixelRect box) {
  static std::map<std::tuple<std::string, double, int, int, int, int>, QPixmap> loaded;
  const double scale = drawnScaleFor(ratio);
  // A set's own picture is the same wherever it lies; an averaged one follows its box on the grid.
  if (scale == ratio) box = {};
  const auto key = std::make_tuple(name, ratio, box.left, box.top, box.width, box.height);
  auto found = loaded.find(key);
  if (found == loaded.end()) {
    const QImage drawn = readPicture(name, scale);
    if (drawn.isNull()) fatal("Can't load picture " + name);
    QPixmap pixmap = QPixmap::fromImage(scale == ratio ? drawn : resampled(drawn, scale, box, ratio));
    pixmap.setDevicePixelRatio(ratio);
    found = loaded.emplace(key, std::move(pixmap)).first;
  }
  return found->second;
}

const QIcon& icon(const std::string& name) {
  // One QIcon per name for the whole run: the window system asks each new icon for its pixmaps again,
  // and Qt's pixmap cache keeps those per source pixmap, so an icon loaded per form grows the cache.
  static std::map<std::string, QIcon> loaded;
  auto found = loaded.find(name);
  if (found == loaded.end()) {
    // The window gets the sizes window managers draw it at: the classic 32 pixels and two larger.
    // Every size given is decoded and sent to the X server with each window.
    const QString base = QStringLiteral(":/icons/") + QString::fromStdString(name);
    QIcon result;
    for (const QImage& image : {readResource(base + QStringLiteral(".ico"), "ico"),
                                readResource(base + QStringLiteral("-48.png"), "png"),
                                readResource(base + QStringLiteral("-64.png"), "png")}) {
      if (image.isNull()) fatal("Can't load icon " + name);
      result.addPixmap(QPixmap::fromImage(image));
    }
    found = loaded.emplace(name, std::move(result)).first;
  }
  return found->second;
}

}  // namespace forms::qt
