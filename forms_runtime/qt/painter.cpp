// Painting window-less controls with QPainter.
#include <QPainter>
#include <QString>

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

}  // namespace

void paintChildren(const Container& container, QWidget& surface) {
  WidgetPainter painter(surface);
  forms::paintWindowless(container, painter);
}

}  // namespace forms::qt
