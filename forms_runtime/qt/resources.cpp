// The pictures and icons compiled into the program, each loaded once for the whole run.
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <map>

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

}  // namespace

const QPixmap& picture(const std::string& name) {
  static std::map<std::string, QPixmap> loaded;
  auto found = loaded.find(name);
  if (found == loaded.end()) {
    QPixmap pixmap = readResource(QStringLiteral(":/pictures/%1.bmp").arg(QString::fromStdString(name)), "bmp");
    if (pixmap.isNull()) fatal("Can't load picture " + name);
    found = loaded.emplace(name, std::move(pixmap)).first;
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
