// The pictures and icons compiled into the program, each loaded once for the whole run.
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "forms/fatal.h"
#include "native.h"

namespace forms::qt {

namespace {

// Reads a compiled-in image in the format its name says. Left to guess, Qt would load every image
// format plugin to ask each whether it reads the file.
QPixmap readResource(const QString& path, const char* format) {
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

// The scales the pictures are drawn at, smallest first.
constexpr std::array kDrawnScales{1.0, 1.25, 1.5, 2.0};

// The set drawn for a ratio: its own, else the next larger one, else the largest.
double drawnScaleFor(double ratio) {
  for (const double scale : kDrawnScales) {
    if (scale >= ratio - 1e-9) return scale;
  }
  return kDrawnScales.back();
}

QPixmap readPicture(const std::string& name, double scale) {
  const QString suffix = scale == 1.0 ? QString() : QStringLiteral("@%1x").arg(scale);
  return readResource(QStringLiteral(":/pictures/%1%2.bmp").arg(QString::fromStdString(name), suffix), "bmp");
}

}  // namespace

const QPixmap& picture(const std::string& name, double ratio) {
  static std::map<std::pair<double, std::string>, QPixmap> loaded;
  const auto key = std::make_pair(ratio, name);
  auto found = loaded.find(key);
  if (found == loaded.end()) {
    const double scale = drawnScaleFor(ratio);
    QPixmap pixmap = readPicture(name, scale);
    if (pixmap.isNull()) fatal("Can't load picture " + name);
    if (scale != ratio) {
      // Scaled to the ratio, rounded up so that it covers its box to the last device pixel; the box
      // cuts off what is left over.
      const auto fit = [&](int size) { return static_cast<int>(std::ceil(size * ratio / scale)); };
      pixmap = pixmap.scaled(fit(pixmap.width()), fit(pixmap.height()), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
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
    for (const QPixmap& pixmap : {readResource(base + QStringLiteral(".ico"), "ico"),
                                  readResource(base + QStringLiteral("-48.png"), "png"),
                                  readResource(base + QStringLiteral("-64.png"), "png")}) {
      if (pixmap.isNull()) fatal("Can't load icon " + name);
      result.addPixmap(pixmap);
    }
    found = loaded.emplace(name, std::move(result)).first;
  }
  return found->second;
}

}  // namespace forms::qt
