// The frame-hold benchmark's view of the display through Qt: the primary screen's refresh rate.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include "forms/desktop.h"
#include "frame_hold.h"

namespace bench {

double displayFramePeriodMs() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double rate = screen != nullptr ? screen->refreshRate() : 0.0;
  return 1000.0 / (rate > 1.0 ? rate : forms::desktop::kFallbackRefreshHz);
}

void settle(int milliseconds) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(milliseconds - elapsed.elapsed()));
  }
}

}  // namespace bench
