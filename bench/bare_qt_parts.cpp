// A bare Qt window with parts of Quorb's content added by flags, to tell what each part costs to start.
// --text: one line in the controls' font; --pictures: the four pictures; --edits: a plain-text edit
// and a line edit; --icon: the window icon in three sizes.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstring>
#include <vector>

#include "first_paint.h"

namespace {

// Command-line flags are gathered into one set of switches that the window receives at
// construction. Font, edits and icon are set up there, before the window is shown, while pictures
// are decoded and text is drawn inside the first paint. Either way the work is done before that
// paint ends by reporting, which prints the time and quits.
struct Parts {
  bool text = false, pictures = false, edits = false, icon = false;
};

// Naming the format and turning detection off means only that decoder is tried. A failed read
// yields a null pixmap, not an error.
QPixmap read(const QString& path, const char* format) {
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

QFont controlFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(10);
  return font;
}

class Window : public QWidget {
 public:
  explicit Window(const Parts& parts) : parts_(parts) {
    // Child widgets inherit this font, so with --edits the two edits use it too.
    if (parts.text) setFont(controlFont());
    if (parts.edits) {
      auto* lines = new QPlainTextEdit(this);
      lines->setGeometry(184, 160, 81, 65);
      auto* line = new QLineEdit(this);
      // At y 408 this lies below the 384-pixel client height, so it is created but not seen.
      line->setGeometry(64, 408, 25, 41);
    }
    if (parts.icon) {
      QIcon icon;
      icon.addPixmap(read(QStringLiteral(":/icons/quorb.ico"), "ico"));
      for (const char* size : {"48", "64"})
        icon.addPixmap(read(QStringLiteral(":/icons/quorb-%1.png").arg(size), "png"));
      setWindowIcon(icon);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (parts_.pictures) {
      if (pictures_.empty()) {
        for (const char* name : {"sign", "ball_top", "ball_middle", "ball_bottom"}) {
          pictures_.push_back(read(QStringLiteral(":/pictures/%1.bmp").arg(name), "bmp"));
        }
      }
      const int tops[] = {0, 62, 128, 254};
      // Tops pair with the names by index: i = 2 puts ball_middle at (72, 128).
      for (std::size_t i = 0; i < pictures_.size(); ++i) painter.drawPixmap(i == 0 ? 0 : 72, tops[i], pictures_[i]);
    }
    if (parts_.text)
      painter.drawText(QRect(328, 360, 105, 17), Qt::AlignLeft | Qt::TextWordWrap,
                       QStringLiteral("written by Tavrick"));
    reportFirstPaint();
  }

 private:
  Parts parts_;
  std::vector<QPixmap> pictures_;
};

}  // namespace

int main(int argc, char** argv) {
  Parts parts;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--text") == 0) parts.text = true;
    if (std::strcmp(argv[i], "--pictures") == 0) parts.pictures = true;
    if (std::strcmp(argv[i], "--edits") == 0) parts.edits = true;
    if (std::strcmp(argv[i], "--icon") == 0) parts.icon = true;
  }
  QApplication app(argc, argv);
  // Must precede the window, whose constructor may read icons from the resources.
  Q_INIT_RESOURCE(bare_qt_parts);
  Window window(parts);
  window.resize(442, 384);
  window.show();
  return QApplication::exec();
}
