// Painting window-less controls with QPainter, and the pictures and icons from the resources.
#include <QIcon>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <cmath>
#include <map>

#include "forms/events.h"
#include "forms/fatal.h"
#include "forms/paint.h"
#include "native.h"

namespace forms::qt {

namespace {

QRect toQRect(PixelRect box) { return {box.left, box.top, box.width, box.height}; }

class WidgetPainter : public Painter {
 public:
  explicit WidgetPainter(QWidget& surface) : painter_(&surface) {}

  void drawPicture(const std::string& name, PixelRect box) override {
    painter_.save();
    painter_.setClipRect(toQRect(box), Qt::IntersectClip);
    painter_.drawPixmap(box.left, box.top, picture(name));
    painter_.restore();
  }

  void fillEllipse(PixelRect box, Color fill, Color outline) override {
    painter_.save();
    painter_.setPen(QPen(toQColor(outline), 0));
    painter_.setBrush(toQColor(fill));
    // The outline's pixels lie inside the box.
    painter_.drawEllipse(QRect(box.left, box.top, box.width - 1, box.height - 1));
    painter_.restore();
  }

  void drawText(PixelRect box, const std::string& text, Color fore, Color back) override {
    const QRect rect = toQRect(box);
    painter_.save();
    painter_.setClipRect(rect, Qt::IntersectClip);
    painter_.fillRect(rect, toQColor(back));
    painter_.setPen(toQColor(fore));
    painter_.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(text));
    painter_.restore();
  }

 private:
  QPainter painter_;
};

std::int16_t buttonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
  }
}

std::int16_t shiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= vbAltMask;
  return static_cast<std::int16_t>(shift);
}

}  // namespace

void paintChildren(const Container& container, QWidget& surface) {
  WidgetPainter painter(surface);
  forms::paintWindowless(container, painter);
}

void mousePressed(QWidget& surface, QMouseEvent& event) {
  event.accept();
  Control* control = controlOf(&surface);
  Container* container = control != nullptr ? control->asContainer() : nullptr;
  const std::int16_t button = buttonOf(event.button());
  if (container == nullptr || button == 0) return;
  // The pixel under the pointer, also where a scale factor makes positions fractional.
  const QPointF at = event.position();
  events::mouseDown(*container, static_cast<int>(std::floor(at.x())),
                    static_cast<int>(std::floor(at.y())), button, shiftOf(event.modifiers()));
}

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
