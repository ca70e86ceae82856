// The hold of one display frame after a form moves: one refresh period from the start of the move,
// with the move checked and the contents painted inside it.
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <thread>

#include "forms/backend.h"
#include "forms/desktop.h"
#include "forms/internal.h"
#include "native.h"
#include "window_system/placement.h"
#include "window_system/window_system.h"

namespace forms::qt {

namespace {

using Clock = std::chrono::steady_clock;

// Contents moved inside the window are painted where they now are, and the picture sent on.
void paintNow(QWidget& window) {
  window.repaint();
  flushToWindowSystem();
}

}  // namespace

Clock::duration framePeriod(const QWidget& window) {
  const QScreen* screen = window.screen();
  const double rate =
      screen != nullptr && screen->refreshRate() > 1.0 ? screen->refreshRate() : desktop::kFallbackRefreshHz;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

}  // namespace forms::qt

namespace forms::backend {

// No events are handled during the hold, so no handler runs in it.
void holdFrame(Form& form) {
  using namespace qt;
  // The frame is held from here, before the move is sent on: the time the window system takes to carry
  // it out is part of the frame, not added to it.
  const Clock::time_point start = Clock::now();
  QWidget& window = *widgetOf(form);
  flushToWindowSystem();
  if (placementOf(&window)->afterMove()) paintNow(window);
  internal::callHook(internal::HookPoint::MoveApplied, &form);
  std::this_thread::sleep_until(start + framePeriod(window));
}

}  // namespace forms::backend
