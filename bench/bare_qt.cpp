// The toolkit's best: a bare Qt Widgets window of Quorb's client size that exits after its first paint.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "first_paint.h"

namespace {

class Bare : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    reportFirstPaint();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Bare window;
  window.resize(442, 384);
  window.show();
  return QApplication::exec();
}
