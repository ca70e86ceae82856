// Moving a form: its window, where the window system carries out the program's own moves, otherwise
// its contents inside the window by the same offsets. The positions read back are the same either way.
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <thread>

#include "forms/backend.h"
#include "forms/internal.h"
#include "native.h"

namespace forms::qt {

namespace {

using Clock = std::chrono::steady_clock;

// How long a move may take to show before the window is taken not to move. Window managers carry a
// move out within a few milliseconds once running; a compositor drawing without a GPU took up to
// 120 ms for its first ones. Only a window system that leaves moves undone waits it out, once per window
// and again only once something has changed that may let the window move (see still_window.h).
constexpr auto kMoveWait = std::chrono::milliseconds(500);

// Where the window system has a window's client area now. Wayland tells no client where its windows
// are; the offscreen platform is its own window system.
std::optional<QPoint> clientOnScreen(const QWidget& widget) {
  if (xcbConnection() != nullptr) return clientOnXServer(widget);
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return std::nullopt;
  return widget.geometry().topLeft();
}

// Waits until the window system shows the client area where the last move asked of the window puts
// it, or has moved it elsewhere than where it was: a window manager keeping the window on the screen
// carries out part of the move, at once. A window seen elsewhere from the first look may be where Qt
// has not heard of yet, on its way to the place asked for; only the whole wait tells that apart.
MoveSeen waitForMove(const QWidget& widget, QPoint before) {
  const QPoint wanted = widget.geometry().topLeft();
  const Clock::time_point deadline = Clock::now() + kMoveWait;
  std::optional<QPoint> first;
  for (;;) {
    const std::optional<QPoint> seen = clientOnScreen(widget);
    if (!seen) return MoveSeen::NotYet;
    if (!first) first = seen;
    const MoveSeen outcome = moveSeen(before, wanted, *seen);
    if (outcome == MoveSeen::CarriedOut || Clock::now() >= deadline) return outcome;
    if (outcome == MoveSeen::Clamped && *seen != *first) return outcome;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Puts the form's windowed controls, and so everything in them, at their places shifted by an offset.
void shiftContents(Form& form, QPoint offset) {
  for (Control* child : form.children()) {
    QWidget* widget = widgetOf(*child);
    if (widget == nullptr) continue;
    const PixelRect rect = child->pixelRect();
    const QPoint place = QPoint(rect.left, rect.top) + offset;
    if (widget->pos() == place) continue;
    widget->move(place);
    form.native()->repaintDue = true;
  }
}

// The offset of the contents: where the form is against where its window is. If the window itself
// has moved meanwhile, its move counts, so that the two never add up.
void showInside(Form& form) {
  Native& native = *form.native();
  QPoint offset = *native.inside - native.insideFrom;
  if (native.insideFromOnScreen) {
    if (const std::optional<QPoint> now = clientOnScreen(*native.widget)) offset -= *now - *native.insideFromOnScreen;
  }
  shiftContents(form, offset);
}

void endInside(Form& form) {
  if (!form.native()->inside) return;
  form.native()->inside.reset();
  shiftContents(form, {});
}

// Runs when the event loop next handles events, that is once the handler that moved the form has
// returned: the contents go back in place. The widget owns it; a destroyed form has nothing to settle.
class ContentsBackInPlace : public QObject {
 public:
  explicit ContentsBackInPlace(QWidget& widget) : QObject(&widget), widget_(widget) { startTimer(0); }

 protected:
  void timerEvent(QTimerEvent* event) override {
    killTimer(event->timerId());
    if (Control* control = controlOf(&widget_)) {
      endInside(static_cast<Form&>(*control));
      if (control->native()->repaintDue) widget_.update();
      control->native()->repaintDue = false;
    }
    deleteLater();
  }

 private:
  QWidget& widget_;
};

void startInside(Form& form, QPoint from) {
  Native& native = *form.native();
  native.insideFrom = from;
  native.insideFromOnScreen = clientOnScreen(*native.widget);
  native.inside = from;
  // The contents end in place once the program's handler has returned, wherever its moves led.
  new ContentsBackInPlace(*native.widget);
}

void moveInside(Form& form, QPoint outer) {
  Native& native = *form.native();
  if (!native.inside) {
    const backend::Point from = backend::outerPosition(form);
    startInside(form, {from.x, from.y});
  }
  native.inside = outer;
  showInside(form);
  // Back where the window is: the shake is over.
  if (outer == native.insideFrom) endInside(form);
}

// Logical pixels hold only some device positions at a fractional scale, and Qt rounds the frame's
// margins on their own besides; so a window the window manager put at a device position gets back
// there, after the program's moves, only if the backend keeps that device position.
void askWindow(Form& form, QPoint outer) {
  Native& native = *form.native();
  QWidget& widget = *native.widget;
  if (!native.pendingMoves.destination()) {
    const std::optional<QPoint> device = deviceClientOnXServer(widget);
    if (device && device != native.askedDevice) native.placed = Native::Placed{widget.frameGeometry().topLeft(), *device};
  }
  native.pendingMoves.asked(outer);
  widget.move(outer);
  native.askedDevice = deviceClientAsked(widget);
  if (native.placed && outer == native.placed->logical && native.askedDevice != native.placed->device) {
    askDeviceClientAt(widget, native.placed->device);
    native.askedDevice = native.placed->device;
  }
}

// The window's move was left undone or clamped: it is asked back where it was, so that a late move
// leaves it in place, and the contents move instead, from now on.
void moveContentsInstead(Form& form, MoveSeen seen) {
  Native& native = *form.native();
  QWidget& widget = *native.widget;
  native.movesRefused = true;
  native.refusedClient = widget.geometry().topLeft();
  watchClientReports(widget);
  const QPoint asked = *native.pendingMoves.destination();
  askWindow(form, native.beforeMove);
  flushToWindowSystem();
  // A clamped window did move: the contents' offset counts from where it is back at.
  if (seen == MoveSeen::Clamped) {
    if (const std::optional<QPoint> clamped = clientOnScreen(widget)) waitForMove(widget, *clamped);
  }
  native.stillWindow.emplace(windowManagerOnXServer(), clientOnScreen(widget));
  startInside(form, native.beforeMove);
  moveInside(form, asked);
}

}  // namespace

// The window system reported where a form's window now is.
void positionReported(const QWidget* widget) {
  Control* control = controlOf(widget);
  if (control == nullptr || widget->windowHandle() == nullptr) return;
  control->native()->pendingMoves.reported(widget->windowHandle()->framePosition());
}

// The move taken to be left undone was carried out after all, only late: the window moves again.
void clientReported(const QWidget& widget, QPoint client) {
  Control* control = controlOf(&widget);
  if (control == nullptr || control->native()->refusedClient != client) return;
  control->native()->refusedClient.reset();
  control->native()->movesRefused = false;
}

}  // namespace forms::qt

namespace forms::backend {

Point outerPosition(const Form& form) {
  const Native& native = *form.native();
  if (native.inside) return {native.inside->x(), native.inside->y()};
  const QPoint outer = native.pendingMoves.destination().value_or(native.widget->frameGeometry().topLeft());
  return {outer.x(), outer.y()};
}

void moveTo(Form& form, Point outer) {
  Native& native = *form.native();
  if (native.movesRefused) qt::readClientReports();
  // Between two moves of the contents, a window that may move now is asked to again, once.
  if (native.movesRefused && !native.inside && native.stillWindow &&
      native.stillWindow->worthAskingAgain(qt::windowManagerOnXServer(), qt::clientOnScreen(*native.widget))) {
    native.movesRefused = false;
  }
  if (native.movesRefused) {
    qt::moveInside(form, {outer.x, outer.y});
    return;
  }
  const Point before = outerPosition(form);
  native.beforeMove = QPoint(before.x, before.y);
  // The window moves again: it goes where the form is, and the contents go back in place.
  qt::endInside(form);
  native.checkMove = true;
  native.clientBefore = native.widget->geometry().topLeft();
  qt::askWindow(form, {outer.x, outer.y});
}

void holdFrame(Form& form) {
  // The frame is held from here: the time the window system takes to report the move is part of it.
  const qt::Clock::time_point start = qt::Clock::now();
  Native& native = *form.native();
  QWidget* widget = native.widget;
  qt::flushToWindowSystem();
  if (native.checkMove) {
    native.checkMove = false;
    const qt::MoveSeen seen = qt::waitForMove(*widget, native.clientBefore);
    if (seen != qt::MoveSeen::CarriedOut) qt::moveContentsInstead(form, seen);
  } else if (native.inside) {
    // A window seen away from where the contents started moving did move after all, if late: the
    // next move goes to the window again.
    const std::optional<QPoint> now = qt::clientOnScreen(*widget);
    if (now && native.insideFromOnScreen && *now != *native.insideFromOnScreen) native.movesRefused = false;
    qt::showInside(form);
  }
  if (native.repaintDue) {
    native.repaintDue = false;
    widget->repaint();
    qt::flushToWindowSystem();
  }
  internal::callHook(internal::HookPoint::MoveApplied, &form);
  const QScreen* screen = widget->screen();
  const double rate = screen != nullptr && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
  std::this_thread::sleep_until(start + std::chrono::duration_cast<qt::Clock::duration>(
                                            std::chrono::duration<double>(1.0 / rate)));
}

}  // namespace forms::backend
