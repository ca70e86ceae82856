// Quorb as it starts, stopping after its first paint: the program's library with a benchmark's ending.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "first_paint.h"
#include "forms/runtime.h"
#include "main_window/main_form.h"

namespace {

// The main window is painted when its picture box, which holds every picture, has been.
class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && object->objectName() == QLatin1String("Picture1")) reportFirstPaint();
    return false;
  }
};

}  // namespace

int main() {
  forms::initialize();
  FirstPaint filter;
  qApp->installEventFilter(&filter);
  forms::start<Main>();
  return forms::runEventLoop();
}
