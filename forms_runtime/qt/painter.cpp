// Painting window-less controls with QPainter.
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QTransform>

#include "forms/paint.h"
#include "native.h"

namespace forms::qt {

namespace {

QRect toQRect(PixelRect box) { return {box.left, box.top, box.width, box.height}; }

class WidgetPainter : public Painter {
 public:
  WidgetPainter(QWidget& surface, const QRegion& painted)
      : painter_(&surface), painted_(painted), ratio_(surface.devicePixelRatioF()) {}

  void drawPicture(const std::string& name, PixelRect box) override {
    painter_.save();
    if (ratio_ == 1.0) {
      // The part of the box being painted, one rectangle at a time: where a text box lies over the
      // picture, the painted region has a hole, and a picture clipped to such a region is blended
      // line by line, split among threads Qt starts for it, where inside one rectangle it is copied.
      const QPixmap& drawn = picture(name);
      for (const QRect& part : painted_& toQRect(box)) {
        painter_.setClipRect(part, Qt::ReplaceClip);
        painter_.drawPixmap(box.left, box.top, drawn);
      }
    } else {
      // In device pixels, one to one: the box's edges each rounded on their own, so that pictures
      // that meet in logical pixels meet in device pixels, with nothing resampled by the painter. The
      // picture carries the ratio, so that Qt maps it back onto exactly those device pixels.
      const auto logical = [&](int x, int y) {
        return QPointF(toDevice(x, ratio_) / ratio_, toDevice(y, ratio_) / ratio_);
      };
      painter_.setClipRect(QRectF(logical(box.left, box.top), logical(box.right(), box.bottom())), Qt::IntersectClip);
      painter_.drawPixmap(logical(box.left, box.top), picture(name, ratio_, box));
    }
    painter_.restore();
    releaseDrawnPictures();
  }

  void fillEllipse(PixelRect box, Color fill, Color outline) override {
    painter_.save();
    painter_.setBrush(toQColor(fill));
    if (ratio_ == 1.0) {
      painter_.setPen(QPen(toQColor(outline), 0));
      // The outline's pixels lie inside the box.
      painter_.drawEllipse(QRect(box.left, box.top, box.width - 1, box.height - 1));
    } else {
      // One logical pixel wide, as at scale 1, and inside the box: the line runs half a pixel in.
      painter_.setPen(QPen(toQColor(outline), 1));
      painter_.drawEllipse(QRectF(box.left + 0.5, box.top + 0.5, box.width - 1, box.height - 1));
    }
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
  QRegion painted_;  // what the paint event paints, in the surface's logical pixels
  double ratio_;
};

}  // namespace

void paintChildren(const Container& container, QWidget& surface, const QRegion& painted) {
  WidgetPainter painter(surface, painted);
  forms::paintWindowless(container, painter);
}

}  // namespace forms::qt
